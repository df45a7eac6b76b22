#include "platform/widgets/TListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/widgets/FrameEdges.h"

namespace {

// The room around a cell's image and text.
constexpr int CellMargin = 2;

// Rows are as high as the list draws them, not as the style would size them.
class TRowSizer : public QStyledItemDelegate {
public:
    explicit TRowSizer(TListView& List) : QStyledItemDelegate(&List), List(List) {}
    QSize sizeHint(const QStyleOptionViewItem& Options, const QModelIndex& Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Options, Index).width(), List.RowHeight()};
    }

private:
    const TListView& List;
};

} // namespace

TListView::TListView(QWidget* Parent) : QTreeView(Parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideNone);
    setFrameShape(QFrame::NoFrame);
    // A view does not own its delegate; the list is its QObject parent and deletes it.
    setItemDelegate(new TRowSizer(*this));
    header()->setStretchLastSection(false);
}

int TListView::RowHeight() const { return qMax(iconSize().height(), fontMetrics().height()) + 1; }

void TListView::focusInEvent(QFocusEvent* Event)
{
    QTreeView::focusInEvent(Event);
    // The view puts the cursor on the first row once in its life; a list
    // refilled since has none. The cursor alone is set: no row is selected.
    const QModelIndex First = model() ? model()->index(0, 0) : QModelIndex();
    if (!currentIndex().isValid() && First.isValid())
        selectionModel()->setCurrentIndex(First, QItemSelectionModel::NoUpdate);
    // Qt tells of the list's own focus once this returns, which would
    // cover the row's: the row is told after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && currentIndex().isValid())
                currentChanged(currentIndex(), currentIndex());
        },
        Qt::QueuedConnection);
}

void TListView::setModel(QAbstractItemModel* Model)
{
    QTreeView::setModel(Model);
    // Applied after the base call, since the header has no columns before it has the model.
    // "120,60" makes column 0 120 pixels wide and column 1 60; without the property the list is
    // empty and the widths stay.
    const QStringList Widths = property("columnWidths").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int Column = 0; Column < Widths.size(); ++Column)
        setColumnWidth(Column, Widths[Column].toInt());
}

void TListView::paintEvent(QPaintEvent* Event)
{
    QTreeView::paintEvent(Event);
    QPainter Painter(viewport());
    DrawGridLines(Painter);
}

void TListView::drawRow(QPainter* Painter, const QStyleOptionViewItem& Options, const QModelIndex& Index) const
{
    const bool Selected = selectionModel() && selectionModel()->isSelected(Index);
    for (int Column = 0; Column < header()->count(); ++Column) {
        const QRect Cell(columnViewportPosition(Column), Options.rect.top(), columnWidth(Column),
                         Options.rect.height());
        DrawCell(*Painter, Cell, Index.siblingAtColumn(Column), Selected);
    }
    // The row the keyboard is on, once Tab has brought it to the list (a
    // click never gives the list the focus), above the row's grid line.
    if (hasFocus() && currentIndex().row() == Index.row()) {
        const QRect Row(columnViewportPosition(0), Options.rect.top(), header()->length(), RowHeight() - 1);
        DrawFocusFrame(*Painter, Row, palette().color(QPalette::Text));
    }
}

void TListView::DrawCell(QPainter& Painter, const QRect& Cell, const QModelIndex& Index, bool Selected) const
{
    const QPalette& Colours = palette();
    Painter.fillRect(Cell, Colours.color(Selected ? QPalette::Highlight : QPalette::Base));
    QRect Room = Cell.adjusted(CellMargin, 0, -CellMargin, 0);
    const QIcon Icon = Index.data(Qt::DecorationRole).value<QIcon>();
    if (!Icon.isNull()) {
        // Example with a 16-pixel icon in a cell starting at 0: the icon covers 2 to 17 and the
        // text starts at 17 + 1 + 2 = 20.
        const QRect Image(Room.left(), Room.top() + (Room.height() - iconSize().height()) / 2, iconSize().width(),
                          iconSize().height());
        Icon.paint(&Painter, Image);
        Room.setLeft(Image.right() + 1 + CellMargin);
    }
    const QVariant Alignment = Index.data(Qt::TextAlignmentRole);
    const int Flags = Alignment.isValid() ? Alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    Painter.setFont(font());
    Painter.setPen(Colours.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    Painter.drawText(Room, Flags | Qt::TextSingleLine, Index.data(Qt::DisplayRole).toString());
}

void TListView::DrawGridLines(QPainter& Painter) const
{
    // One pixel wide, filled as rectangles so that they cover whole device
    // pixels on a dense screen.
    const QRect Area = viewport()->rect();
    const QColor Line = palette().color(QPalette::Mid);
    // Rows keep their pitch below the last entry, as if empty rows followed.
    const int Pitch = RowHeight();
    const bool HasRows = model() && model()->rowCount() > 0;
    // Counted from the first row's top, which is negative once scrolled: at -34 with a pitch of 17
    // the lines fall on -18, -1, 16, 33 and so on, the bottom pixel of each row.
    const int FirstBottom = (HasRows ? visualRect(model()->index(0, 0)).top() : 0) + Pitch - 1;
    for (int Y = FirstBottom; Y <= Area.bottom(); Y += Pitch)
        Painter.fillRect(QRect(Area.left(), Y, Area.width(), 1), Line);
    for (int Column = 0; Column < header()->count(); ++Column) {
        const int X = columnViewportPosition(Column) + columnWidth(Column) - 1;
        Painter.fillRect(QRect(X, Area.top(), 1, Area.height()), Line);
    }
}
