#pragma once
// A caption label in the manner of the classic framework: it sizes itself to
// its caption (a left-aligned or centred label keeps its left edge, a
// right-aligned one its right edge), keeps its designed height with the text
// centred in it, and is either opaque in its parent's colour or transparent.
// A label that acts (a link) is clicked by the left button released over it,
// or by Return or Space while it has the keyboard's focus.
#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor fontColor READ FontColor WRITE SetFontColor)

public:
    explicit TLabel(QWidget* Parent = nullptr);

    // Changes the caption; an unchanged caption costs nothing, as the window
    // refreshes its running figures on every frame.
    void SetCaption(const QString& Caption);
    QString Caption() const { return text(); }

    bool AutoSize() const { return AutoSizing; }
    void SetAutoSize(bool On);
    bool Transparent() const { return IsTransparent; }
    void SetTransparent(bool On);

    // Re-fits every self-sizing label below Root to its caption (after a
    // layout has been loaded).
    static void FitAll(QWidget* Root);

    QColor FontColor() const;
    void SetFontColor(const QColor& Color);

    // Whether it acts: something listens to its clicks.
    bool Acts() const;
    void Click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // A label that acts (a link) and has the keyboard's focus shows a dotted frame.
    void paintEvent(QPaintEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void FitToCaption();

    bool AutoSizing = true;
    bool IsTransparent = false;
};
