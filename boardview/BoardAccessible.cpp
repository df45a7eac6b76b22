/*
 * Presents a plain widget to screen readers as a table of BoardSize by BoardSize cells, each with
 * a name, a state and a press action. MakeBoardAccessible files a TBoardReader under the widget;
 * when Qt asks for the widget's interface, the factory looks the reader up and builds the table,
 * which creates its cells. Neither table nor cells store game state: queries go to the reader, so
 * answers follow the board. In the other direction, ReportCellChanges and ReportCursorCell send
 * events, provided accessibility is active and the widget is registered. CellName words both the
 * answers and the comparison that decides which cells changed.
 */
#include "boardview/BoardAccessible.h"

#include <array>
#include <map>

#include <QAccessible>
#include <QAccessibleWidget>

#include "boardview/BoardInput.h"
#include "boardview/GameImages.h"
#include "boardview/SquareGrid.h"
#include "platform/widgets/AccessibleWidgets.h"

namespace {

constexpr int CellCount = BoardSize * BoardSize;

// Keyed by address alone. MakeBoardAccessible adds an entry and the widget's destroyed signal
// removes it.
std::map<const QObject*, TBoardReader>& Readers()
{
    static std::map<const QObject*, TBoardReader> Map;
    return Map;
}

class TBoardAccessible;

// One square of the table. No QObject stands behind it, so Qt cannot create or find it by itself:
// the table registers it and deletes it, which keeps the Board reference valid for the cell's
// whole life.
class TCellAccessible final : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    TCellAccessible(TBoardAccessible& Board, TCell Cell) : Board(Board), Cell(Cell) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The result travels as void*, so the cast to the exact base must happen here: each base
        // sits at its own address within the object.
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Cell.Col; }
    int rowIndex() const override { return Cell.Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // The press.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& Action) override;
    QStringList keyBindingsForAction(const QString& Action) const override
    {
        return Action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList();
    }

private:
    TBoardAccessible& Board;
    const TCell Cell;
};

class TBoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    TBoardAccessible(QWidget* Box, const TBoardReader& Reader)
        : QAccessibleWidget(Box, QAccessible::Grouping), Reader(Reader)
    {
        // Row-major order, which CellOf reverses. With a BoardSize of 8, index 19 is row 2, column
        // 3, and 2 * 8 + 3 gives 19 again.
        for (int Index = 0; Index < CellCount; ++Index) {
            Cells[Index] = new TCellAccessible(*this, {Index / BoardSize, Index % BoardSize});
            // Registration hands the cell to Qt's cache; the id is kept because deletion goes
            // through it.
            CellIds[Index] = QAccessible::registerAccessibleInterface(Cells[Index]);
        }
    }
    ~TBoardAccessible() override
    {
        // Deleting by id also clears the cache entry; a plain delete would leave the id leading to
        // freed memory.
        for (const QAccessible::Id Id : CellIds)
            QAccessible::deleteAccessibleInterface(Id);
    }

    // A copy, so the interface does not depend on the map entry, which may be erased first. A
    // reader registered later does not reach an interface already built.
    const TBoardReader Reader;

    TCellAccessible* CellOf(TCell Cell) const
    {
        // Callers rely on null for a cell off the board. Without the column check, row 0, column 8
        // of an 8-wide board would pass for index 8, the first cell of row 1.
        if (Cell.Row < 0 || Cell.Row >= BoardSize || Cell.Col < 0 || Cell.Col >= BoardSize)
            return nullptr;
        return Cells[Cell.Row * BoardSize + Cell.Col];
    }
    bool OutOfSight() const { return IsOutOfSight(*widget()); }
    QWidget* Box() const { return widget(); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name)
            return QStringLiteral("board");
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        if (OutOfSight()) {
            State.invisible = true;
            State.offscreen = true;
            State.focusable = false;
        }
        return State;
    }
    int childCount() const override { return CellCount; }
    QAccessibleInterface* child(int Index) const override
    {
        return Index >= 0 && Index < CellCount ? Cells[Index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        for (int Index = 0; Index < CellCount; ++Index)
            if (Cells[Index] == Child)
                return Index;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        // Qt asks in screen coordinates, while the grid is laid out in the widget's own.
        const QPoint At = widget()->mapFromGlobal(QPoint(X, Y));
        return CellOf(CellAtPoint(Grid, At.x(), At.y()));
    }
    QAccessibleInterface* focusChild() const override
    {
        // The keyboard focus stays on the widget; the cell under the cursor is named as its
        // focused child, in step with the focused flag in the cell's state.
        return widget()->hasFocus() ? CellOf(Reader.Cursor()) : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override { return CellOf({Row, Column}); }
    // The selected cell as the screen shows it; none while nothing shows.
    TCell ShownSelection() const
    {
        // Fetched once, so the test and the use see the same board.
        const std::optional<TBoardKey> Shown = Reader.Shown();
        return Shown ? Shown->Selected : NoCell;
    }
    int selectedCellCount() const override { return ShownSelection() == NoCell ? 0 : 1; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        TCellAccessible* Selected = CellOf(ShownSelection());
        return Selected ? QList<QAccessibleInterface*>{Selected} : QList<QAccessibleInterface*>();
    }
    QString columnDescription(int Column) const override { return QStringLiteral("column %1").arg(Column + 1); }
    QString rowDescription(int Row) const override { return QStringLiteral("row %1").arg(Row + 1); }
    // Selection is at most one cell, so whole rows and columns count as unselected and requests to
    // select them are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return BoardSize; }
    int rowCount() const override { return BoardSize; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    std::array<TCellAccessible*, CellCount> Cells{};
    std::array<QAccessible::Id, CellCount> CellIds{};
};

bool TCellAccessible::isValid() const { return Board.isValid(); }

QWindow* TCellAccessible::window() const { return Board.window(); }

QAccessibleInterface* TCellAccessible::parent() const { return &Board; }

QAccessibleInterface* TCellAccessible::table() const { return &Board; }

QString TCellAccessible::text(QAccessible::Text Kind) const
{
    return Kind == QAccessible::Name ? CellName(Board.Reader.Shown(), Cell) : QString();
}

QRect TCellAccessible::rect() const
{
    // CellRect takes the column first, the reverse of TCell's row, column order.
    const QRect Local = ToQRect(Grid.CellRect(Cell.Col, Cell.Row));
    return QRect(Board.Box()->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::State TCellAccessible::state() const
{
    QAccessible::State State;
    // Leaves early so that a hidden cell is offered neither for focus nor for selection.
    if (Board.OutOfSight()) {
        State.invisible = true;
        State.offscreen = true;
        return State;
    }
    State.focusable = true;
    State.selectable = true;
    State.selected = isSelected();
    State.focused = Board.Box()->hasFocus() && Board.Reader.Cursor() == Cell;
    return State;
}

bool TCellAccessible::isSelected() const { return Board.ShownSelection() == Cell; }

void TCellAccessible::doAction(const QString& Action)
{
    // Unknown action names are ignored, and so is a press while the board is out of sight.
    if (Action == pressAction() && !Board.OutOfSight())
        Board.Reader.Press(Cell);
}

QAccessibleInterface* BoardFactory(const QString&, QObject* Object)
{
    // Qt consults the factory for other objects too; null leaves them to other factories. Keys
    // come only from QWidget references, which makes the cast below valid.
    const auto Found = Readers().find(Object);
    if (Found == Readers().end())
        return nullptr;
    return new TBoardAccessible(static_cast<QWidget*>(Object), Found->second);
}

TBoardAccessible* BoardInterface(QWidget& Box)
{
    // The activity test comes first to avoid building a table and all its cells when nobody
    // listens.
    if (!QAccessible::isActive() || !Readers().count(&Box))
        return nullptr;
    return static_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(&Box));
}

} // namespace

// Call this before anything asks Qt for Box's interface: Qt caches the one it finds, and a generic
// one would then stay in use.
void MakeBoardAccessible(QWidget& Box, TBoardReader Reader)
{
    // One factory serves all registered widgets, so it is installed on the first call only.
    static const bool Installed = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)Installed;
    Readers()[&Box] = std::move(Reader);
    // Without this, a later widget at the same address would inherit the old reader.
    QObject::connect(&Box, &QObject::destroyed, [Key = &Box] { Readers().erase(Key); });
}

void ReportCellChanges(QWidget& Box, const TGameState& Before, const TGameState& After)
{
    TBoardAccessible* Board = BoardInterface(Box);
    if (!Board)
        return;
    const std::optional<TBoardKey> Was = BoardKeyOf(Before);
    const std::optional<TBoardKey> Now = BoardKeyOf(After);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            const TCell Cell{Row, Col};
            // Names are compared, not fields, so a change that sounds the same stays silent: a
            // mark going from cmMatched to cmSwept reads "matched" both times.
            if (CellName(Was, Cell) == CellName(Now, Cell))
                continue;
            // The event carries no name. A client that asks for it is answered from the reader, so
            // the reader should already show After.
            QAccessibleEvent Event(Board->CellOf(Cell), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&Event);
        }
    // A screen reader does not read a cell's new name as a change of its
    // selection; the state says it.
    if (Was->Selected == Now->Selected)
        return;
    // CellOf gives null when there was no selection, so a first selection sends only the add and a
    // cleared one only the remove.
    if (TCellAccessible* Left = Board->CellOf(Was->Selected)) {
        QAccessibleEvent Event(Left, QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&Event);
    }
    if (TCellAccessible* Taken = Board->CellOf(Now->Selected)) {
        QAccessibleEvent Event(Taken, QAccessible::SelectionAdd);
        QAccessible::updateAccessibility(&Event);
    }
}

void ReportCursorCell(QWidget& Box, TCell Cell)
{
    TBoardAccessible* Board = BoardInterface(Box);
    // A focus event while another widget has the focus would draw the screen reader away from it.
    if (!Board || !Box.hasFocus() || !Board->CellOf(Cell))
        return;
    QAccessibleEvent Event(Board->CellOf(Cell), QAccessible::Focus);
    QAccessible::updateAccessibility(&Event);
}

// Cell must lie on the board, as it indexes the arrays unchecked. An emptied, selected square at
// row 2, column 4 reads "empty, row 3, column 5, selected".
QString CellName(const std::optional<TBoardKey>& Board, TCell Cell)
{
    const QString Place = QStringLiteral(", row %1, column %2").arg(Cell.Row + 1).arg(Cell.Col + 1);
    // The pause's banner covers the animals: nothing to plan on a stopped clock.
    if (!Board)
        return QStringLiteral("covered") + Place;
    const std::int32_t Kind = Board->Cells[Cell.Row][Cell.Col];
    const TCellMark Mark = Board->Marks[Cell.Row][Cell.Col];
    // The mark outranks the kind: a removed cell reads as empty even if Cells still holds an
    // animal there.
    QString Name = Mark == cmRemoved || Kind == EmptyKind ? QStringLiteral("empty") : AnimalName(Kind);
    Name += Place;
    if (Board->Selected == Cell)
        Name += QStringLiteral(", selected");
    if (Mark == cmMatched || Mark == cmSwept)
        Name += QStringLiteral(", matched");
    return Name;
}
