/*
 * Shows a ranking in a tree view through a table model that makes the text of a cell when the view
 * asks for it. FillRankList keeps the view's model as long as it reads the same ranking object,
 * and otherwise puts a new one in its place. The model holds a reference to the ranking but its
 * own row count, so added entries appear only after the next refill.
 */
#include "mainwindow/RankView.h"

#include <QAbstractTableModel>
#include <QTreeView>

#include "mainwindow/RankRecord.h"
#include "mainwindow/Ranking.h"

namespace {

// The order must match Captions in headerData; rcCount is the number of columns.
enum TRankColumn { rcRank, rcScore, rcLevel, rcDate, rcCount };

QString CellText(int Position, const TRankRecord& Record, int Column)
{
    switch (Column) {
    case rcRank: return QString::asprintf(" %2d", Position + 1);
    case rcScore: return ScoreText(Record.Score);
    // At least two digits: 5 gives "05", 12 gives "12" and 123 stays "123".
    case rcLevel: return QString::asprintf("%2.2d", Record.Level);
    // Bytes that are not valid UTF-8 are shown as replacement characters; the record itself keeps
    // them.
    default: return QString::fromUtf8(Record.Date);
    }
}

// As a screen reader reads a cell: what it shows, and which figure it is.
QString SpokenCellText(int Position, const TRankRecord& Record, int Column)
{
    switch (Column) {
    case rcRank: return QStringLiteral("rank %1").arg(Position + 1);
    case rcScore: return QStringLiteral("score ") + ScoreText(Record.Score);
    case rcLevel: return QStringLiteral("level %1").arg(Record.Level);
    default: return QStringLiteral("date ") + QString::fromUtf8(Record.Date);
    }
}

int ColumnAlignment(int Column)
{
    // The rank is a number too, but stands on the left beside its icon.
    const bool Number = Column == rcScore || Column == rcLevel;
    return int((Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// The rows of one ranking, made when the list paints them. Refilling removes
// the rows shown and inserts the ranking's anew, so that the list keeps its
// columns' widths.
class TRankModel final : public QAbstractTableModel {
public:
    TRankModel(const TRanking& Ranking, QObject* Parent) : QAbstractTableModel(Parent), Ranking(Ranking) {}

    // Compares addresses, not contents: an equal copy of the ranking is another ranking.
    bool Reads(const TRanking& Other) const { return &Ranking == &Other; }

    void Refill(const QList<QIcon>& Icons)
    {
        // An empty list must skip this: the range would run from 0 to -1, which Qt does not
        // accept. Three rows give 0 to 2.
        if (Rows > 0) {
            beginRemoveRows({}, 0, Rows - 1);
            Rows = 0;
            endRemoveRows();
        }
        StatusIcons = Icons;
        const int Count = static_cast<int>(Ranking.Records().size());
        if (Count > 0) {
            beginInsertRows({}, 0, Count - 1);
            // Rows changes between the begin and end calls, since the view may ask for the count
            // around both and must get the old one before and the new one after.
            Rows = Count;
            endInsertRows();
        }
    }

    // A valid parent is a cell, and cells have no children; without this the tree view would find
    // the whole ranking again under a row.
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : rcCount; }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        const std::vector<TRankRecord>& Records = Ranking.Records();
        const int Row = Index.row();
        // The ranking may have changed since the fill, until its refill.
        if (!Index.isValid() || Row >= Rows || Row >= static_cast<int>(Records.size()))
            return {};
        switch (Role) {
        case Qt::DisplayRole: return CellText(Row, Records[Row], Index.column());
        case Qt::AccessibleTextRole: return SpokenCellText(Row, Records[Row], Index.column());
        case Qt::DecorationRole:
            // value() gives an empty icon when the list has none for the mark.
            return Index.column() == rcRank ? QVariant(StatusIcons.value(Ranking.StatusImage(Row))) : QVariant();
        case Qt::TextAlignmentRole: return ColumnAlignment(Index.column());
        default: return {};
        }
    }

    // The headers are hidden; their captions name the columns.
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        static const char* const Captions[rcCount] = {"RANK", "SCORE", "LEVEL", "DATE"};
        if (Orientation != Qt::Horizontal || Section < 0 || Section >= rcCount)
            return {};
        if (Role == Qt::DisplayRole)
            return QString::fromLatin1(Captions[Section]);
        if (Role == Qt::TextAlignmentRole)
            return ColumnAlignment(Section);
        return {};
    }

private:
    const TRanking& Ranking;
    QList<QIcon> StatusIcons;
    // The rows the list was last filled with.
    int Rows = 0;
};

} // namespace

void FillRankList(QTreeView& LstvRank, const TRanking& Ranking, const QList<QIcon>& StatusIcons)
{
    auto* Model = dynamic_cast<TRankModel*>(LstvRank.model());
    if (!Model || !Model->Reads(Ranking)) {
        // setModel does not free the model it replaces. If the cast gave null, nothing is deleted
        // here, so a model of another kind is left to its owner.
        delete Model;
        // The view as parent deletes the model along with itself.
        Model = new TRankModel(Ranking, &LstvRank);
        LstvRank.setModel(Model);
    }
    Model->Refill(StatusIcons);
}
