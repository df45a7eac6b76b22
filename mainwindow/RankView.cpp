#include "mainwindow/RankView.h"

#include <QTreeWidget>

#include "mainwindow/RankRecord.h"
#include "mainwindow/Ranking.h"

namespace {

enum TRankColumn { rcRank, rcScore, rcLevel, rcDate, rcCount };

QStringList RowTexts(int Position, const TRankRecord& Record)
{
    return {QString::asprintf(" %2d", Position + 1), ScoreText(Record.Score),
            QString::asprintf("%2.2d", Record.Level), QString::fromUtf8(Record.Date)};
}

void AlignAsHeader(QTreeWidgetItem& Row, const QTreeWidgetItem& Header)
{
    for (int Column = rcRank; Column < rcCount; ++Column) {
        const QVariant Alignment = Header.data(Column, Qt::TextAlignmentRole);
        if (Alignment.isValid())
            Row.setData(Column, Qt::TextAlignmentRole, Alignment);
    }
}

} // namespace

void FillRankList(QTreeWidget& LstvRank, const TRanking& Ranking, const QList<QIcon>& StatusIcons)
{
    LstvRank.clear();
    const std::vector<TRankRecord>& Records = Ranking.Records();
    for (std::size_t I = 0; I < Records.size(); ++I) {
        const int Position = static_cast<int>(I);
        auto* Row = new QTreeWidgetItem(&LstvRank, RowTexts(Position, Records[I]));
        Row->setIcon(rcRank, StatusIcons.value(Ranking.StatusImage(Position)));
        AlignAsHeader(*Row, *LstvRank.headerItem());
    }
}
