#pragma once
// The ranking shown in the game-over panel's list view. The list's model
// reads the ranking itself, so that the list formats and paints only the
// rows in sight, however many entries the ranking file held.
#include <QIcon>
#include <QList>

class QTreeView;
class TRanking;

// Refills the list with one row per entry, best first. Column 0 holds the
// rank as " %2d" (" 1", " 10") with the entry's status mark drawn from
// StatusIcons by TRanking::TStatusImage, column 1 the score with nine digits,
// column 2 the level with at least two, column 3 the date text. The rank and
// the date are aligned left, the numbers right. The rows read Ranking until
// the next refill, so it must outlive the list or be refilled into it.
void FillRankList(QTreeView& LstvRank, const TRanking& Ranking, const QList<QIcon>& StatusIcons);
