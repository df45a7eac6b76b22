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

namespace Ui {
class MainForm;
}

// Names every figure beside the board and on the title panel after State.
void NameFigures(const Ui::MainForm& Form, const TGameState& State);
// Names the time gauge by the percentage it shows ("time 62 %").
void NameTimeGauge(const Ui::MainForm& Form);

// What happened between two states shown one after the other, in the order
// it is to be said; empty when nothing worth saying did.
QStringList Announcements(const TGameState& Before, const TGameState& After);

// The end of a game: its score, and its place in the ranking (1 is the best)
// or none when it did not enter.
QString TimeUpAnnouncement(std::int32_t Score, std::optional<int> Rank);
