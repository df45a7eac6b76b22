#pragma once
// What the main window says to a screen reader: the names of its figures
// ("score 000001400", "monkey 3 of 5") and what happens as it happens (a
// cell selected or deselected, a swap that stands or is undone, runs removed and points won, chain steps,
// a cleared level, the last ten seconds, time up with the score's rank).
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "engine/VertialField.h"

class QWidget;
class TAnnouncer;
class TRanking;

namespace Ui {
class MainForm;
}

// Names every figure beside the board after State.
void NameFigures(const Ui::MainForm& Form, const TGameState& State);
// Names what the title panel and the status bar's bonus picture show of
// State's level, and describes the panel's button by it.
void NameLevelTitle(const Ui::MainForm& Form, const TGameState& State);
// What the title panel shows of State's level, as it is said
// ("level 2, 7 of every animal to collect, bonus animal elephant").
QString LevelTitleText(const TGameState& State);

// What happened between two states shown one after the other, in the order
// it is to be said; empty when nothing worth saying did.
QStringList Announcements(const TGameState& Before, const TGameState& After);

// The end of a game: its score, and its place in the ranking (1 is the best)
// or none when it did not enter.
QString TimeUpAnnouncement(std::int32_t Score, std::optional<int> Rank);

// The window's voice: says what the window's screens and the board show
// change, as a screen reader is to hear it.
class TMainSpeech {
public:
    // Puts the announcer on Window, in front of everything made before it.
    explicit TMainSpeech(QWidget& Window);

    void Say(const QString& Text);
    // What changed on Board since the last state shown, cell by cell and as
    // announcements.
    void SpeakChanges(QWidget& Board, const TGameState& State);
    // The title panel as it comes to the front.
    void SpeakLevelTitle(const TGameState& State);
    // The game's end, with the rank Ranking marks new.
    void SpeakTimeUp(const TGameState& State, const TRanking& Ranking);
    // Names the time gauge by the percentage it shows ("time 62 %").
    void NameTimeGauge(const Ui::MainForm& Form);

private:
    TAnnouncer* Announcer;
    std::optional<TGameState> Spoken;
    // The percentage the gauge was last named by: an idle level repaints the
    // gauge at every step, and most steps leave its percentage as it was.
    int NamedGaugePercent = -1;
};
