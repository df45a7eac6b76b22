#include "TListView.h"

#include <QHeaderView>
#include <QPainter>

TListView::TListView(QWidget* Parent) : QTreeWidget(Parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideNone);
    setFrameShape(QFrame::NoFrame);
    header()->setStretchLastSection(false);
}

void TListView::drawRow(QPainter* Painter, const QStyleOptionViewItem& Options, const QModelIndex& Index) const
{
    QTreeWidget::drawRow(Painter, Options, Index);
    const QRect Row = Options.rect;
    Painter->save();
    Painter->setPen(palette().color(QPalette::Mid));
    Painter->drawLine(Row.left(), Row.bottom(), Row.right(), Row.bottom());
    int X = -horizontalOffset();
    for (int Column = 0; Column < columnCount(); ++Column) {
        X += columnWidth(Column);
        Painter->drawLine(X - 1, Row.top(), X - 1, Row.bottom());
    }
    Painter->restore();
}
