#pragma once
// A report-style list with grid lines and whole-row selection, drawn the
// classic way whatever the desktop's style: each cell on the list's
// background (the highlight when selected), its small image two pixels from
// the cell's left edge and its text right after it, and grid lines between
// all columns and rows over the whole list area, below the last entry too.
#include <QTreeView>

class TListView : public QTreeView {
    Q_OBJECT

public:
    explicit TListView(QWidget* Parent = nullptr);

    // The height of every row, entries or not: the taller of the small
    // images and the font, plus a pixel for the grid line.
    int RowHeight() const;

    // Designer keeps no per-column widths for a view: the layout gives them
    // as a list in the "columnWidths" property, which the columns of every
    // model the list shows take.
    void setModel(QAbstractItemModel* Model) override;

protected:
    // The row under the cursor is told to a screen reader as the list takes
    // the focus, as it is when the cursor moves: the list is read from its
    // first key on, not only after a second.
    void focusInEvent(QFocusEvent* Event) override;
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Options, const QModelIndex& Index) const override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void DrawCell(QPainter& Painter, const QRect& Cell, const QModelIndex& Index, bool Selected) const;
    void DrawGridLines(QPainter& Painter) const;
};
