// The toolkit's own table as the floor of a screen reader's cost: a bare Qt
// Widgets window holding an 8 x 8 QTableWidget of named cells, the size of
// the game's board, whose cursor the arrow keys move as they move the
// board's. Qt's own accessible table is what a screen reader reads of it.
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

namespace {

constexpr int BoardSize = 8;
constexpr int CellPixels = 35;

} // namespace

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    // In a window of its own, as the game's board is in its main window.
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("TableFloor"));
    QTableWidget Table(BoardSize, BoardSize, &Window);
    Table.setAccessibleName(QStringLiteral("board"));
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            Table.setItem(Row, Col, new QTableWidgetItem(QStringLiteral("cell %1 %2").arg(Row + 1).arg(Col + 1)));
    Table.horizontalHeader()->setDefaultSectionSize(CellPixels);
    Table.verticalHeader()->setDefaultSectionSize(CellPixels);
    Table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table.setCurrentCell(0, 0);
    Table.resize(BoardSize * CellPixels + 2 * CellPixels, BoardSize * CellPixels + CellPixels);
    Window.resize(Table.size());
    Window.show();
    Table.setFocus();
    return QApplication::exec();
}
