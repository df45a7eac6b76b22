#pragma once
// A report-style list with grid lines between its cells and whole-row selection.
#include <QTreeWidget>

class TListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TListView(QWidget* Parent = nullptr);

protected:
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Options, const QModelIndex& Index) const override;
};
