#pragma once
// The ranking shown in the game-over panel's list view.
#include <QIcon>
#include <QList>

class QTreeWidget;
class TRanking;

// Refills the list with one row per entry, best first. Column 0 holds the
// rank as " %2d" (" 1", " 10") with the entry's status mark drawn from
// StatusIcons by TRanking::TStatusImage, column 1 the score with nine digits,
// column 2 the level with at least two, column 3 the date text. Each cell
// takes the alignment of its column's header, where the layout sets it.
void FillRankList(QTreeWidget& LstvRank, const TRanking& Ranking, const QList<QIcon>& StatusIcons);
