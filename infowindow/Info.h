#pragma once
// The info window: who and what the program is, the system it runs on, the
// machine's memory and the program's own process figures refreshed twice a
// second, and two shell actions (a desktop shortcut, the program's folder).
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "infowindow/StatusFigures.h"

namespace Ui {
class InfoForm;
}
class QTimer;
class TTaskbarButtonHider;

// Builds the info window and shows it modally, returning at once; the
// window destroys itself when it is closed.
void ShowInfoWindow();

class TInfoForm : public QDialog {
    Q_OBJECT

public:
    using TFigureSource = std::function<TStatusFigures()>;

    // Figures supplies the status lines' figures on every refresh.
    explicit TInfoForm(TFigureSource Figures = TStatusReader());
    ~TInfoForm() override;

    // The window's handlers, named after their component and event; public
    // so that they can be driven directly.
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormKeyDown();
    void Timer1Timer();
    void UpdateStatus();
    void LblExeNameClick(QObject* Sender);
    void lblURLClick(QObject* Sender);
    void Label1Click(QObject* Sender);
    void lblMailClick(QObject* Sender);
    void LblLaunchOnStartupClick(QObject* Sender);
    void LblOpenStartupClick(QObject* Sender);

protected:
    // Key preview: a key no link takes (Return or Space on the focused one,
    // Tab and Shift+Tab between them) reaches the window, and closes it.
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void SetUpLayout();
    void ConnectClicks();
    void FitToContents();
    void GiveTheFocusBack();
    void ReportingErrors(const std::function<void()>& Action);

    std::unique_ptr<Ui::InfoForm> Ui;
    QTimer* Timer1;
    TFigureSource Figures;
    // The figures the status lines show, from the last refresh.
    std::optional<TStatusFigures> ShownFigures;
    QIcon ProgramIcon;
    // Set at creation: from then on the panel and the window fit their
    // contents whenever the window is shown or a line changes its size.
    bool AutoSizing = false;
    bool Shown = false;
    std::unique_ptr<TTaskbarButtonHider> TaskbarHider;
    // The control that had the focus when the window was made: the button
    // that opened it, which takes the focus back when the window closes.
    QPointer<QWidget> Opener;
};

// Caption: the application's title, " - ", "Ver." with the executable's file
// version, a blank and the window's name ("Brambooly - Ver.0.7.6.23 InfoForm").
void SetInfoCaption(QWidget* Form);
// Centres the window's frame on its screen's work area, as the program's
// windows open, at its size now and again at its size on screen.
void CenterOnWorkArea(QWidget* Form);
