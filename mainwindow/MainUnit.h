#pragma once
// The main window: the three screens (game over, title, playing), the
// hand-over between the window and the engine thread, and the ranking.
#include <memory>
#include <optional>

#include <QImage>
#include <QString>
#include <QWidget>

#include "boardview/BoardPainter.h"
#include "boardview/GameImages.h"
#include "engine/VertialField.h"
#include "mainwindow/Ranking.h"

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
    const TRanking& Ranks() const { return Ranking; }
    const QString& RankingFile() const { return RankFileName; }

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

    // The engine's repaint: runs on this thread while the engine waits.
    void RepaintMainForm() override;

    void SetUpLayout();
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

    std::unique_ptr<Ui::MainForm> Ui;
    TGameImages Images;
    std::unique_ptr<TBoardPainter> Painter;
    QImage BackBuffer;
    QString RankFileName;
    TRanking Ranking;
    std::unique_ptr<TGameThread> GameThread;
    bool Shown = false;
    // Whether the current game's score has gone to the ranking: the game
    // over screen entered it (or there was none to enter yet).
    bool GameOverEntered = false;
    bool Closing = false;
    // What the labels beside the board show now.
    struct TShownFigures {
        TFiguresKey Figures;
        std::int32_t TopScore;
        friend bool operator==(const TShownFigures&, const TShownFigures&) = default;
    };
    std::optional<TShownFigures> ShownFigures;
};
