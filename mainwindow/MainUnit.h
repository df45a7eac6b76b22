#pragma once
// The main window: the three screens (game over, title, playing), the
// hand-over between the window and the engine thread, and the ranking as
// the score keeper has it.
#include <memory>
#include <optional>

#include <QImage>
#include <QString>
#include <QWidget>

#include "boardview/BoardPainter.h"
#include "boardview/FrameKeys.h"
#include "boardview/GameImages.h"
#include "engine/VertialField.h"
#include "mainwindow/BoardControl.h"
#include "mainwindow/MainSpeech.h"
#include "mainwindow/ScoreKeeper.h"

namespace Ui {
class MainForm;
}

class TMainForm : public QWidget, private TRepaintTarget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // For tests and benchmarks: the engine, the components, the composed board.
    TGameThread& Game() { return *GameThread; }
    const Ui::MainForm& Components() const { return *Ui; }
    const QImage& ComposedBoard() const { return BackBuffer; }
    const TRanking& Ranks() const { return Scores.Ranking(); }
    const QByteArray& RankingFile() const { return Scores.FileName(); }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormDestroy();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BoxGamePaint(const TGameState& State);
    void BoxGameMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    bool BoxGameKeyDown(int Key);
    // Only the buttons of the panel in front can take the focus or be
    // pressed; the one that starts what comes next takes the focus.
    void FocusFrontPanel();

    // The engine's repaint: runs on this thread while the engine waits.
    void RepaintMainForm() override;
    // The engine's questions, asked on its thread and answered from the
    // states alone: what this window would show differently, by the frame keys.
    bool LooksDifferent(const TGameState& Last, const TGameState& State) const override;
    std::uint32_t MsUntilItLooksDifferent(const TGameState& State) const override;

    void SetUpLayout();
    void SetUpAccessibility();
    void PlaceTitleLetters();
    void ShowPictures();
    void ShowLevelTitle(const TGameState& State);
    void RefreshStatus(const TGameState& State);
    void RefreshFigures(const TGameState& State);
    void BlitBoard(QPainter& DC) const;

    void AddScore(const TGameState& State);
    void ShowRanking();
    void LoadRanking();
    void SaveRanking();
    void ShowErrors(const QStringList& Texts);

    std::unique_ptr<Ui::MainForm> Ui;
    TGameImages Images;
    std::unique_ptr<TBoardPainter> Painter;
    QImage BackBuffer;
    TScoreKeeper Scores;
    std::unique_ptr<TGameThread> GameThread;
    bool Shown = false;
    bool Closing = false;
    std::unique_ptr<TMainSpeech> Speech;
    std::unique_ptr<TBoardControl> Control;
    // What the labels beside the board show now.
    struct TShownFigures {
        TFiguresKey Figures;
        std::int32_t TopScore;
        friend bool operator==(const TShownFigures&, const TShownFigures&) = default;
    };
    std::optional<TShownFigures> ShownFigures;
};
