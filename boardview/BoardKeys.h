#pragma once
// What a key pressed on the board asks for: the keyboard's way to the same
// cells, selections and hints as the pointer's, and the pause.
#include <cstdint>

#include "engine/VertialField.h"

enum TBoardKeyAction : std::uint8_t { bkNone, bkMove, bkSelect, bkHint, bkPause };

struct TBoardKeyCommand {
    TBoardKeyAction Action = bkNone;
    // For bkMove: one step, row first as the engine counts.
    std::int32_t StepRow = 0;
    std::int32_t StepCol = 0;
    friend bool operator==(const TBoardKeyCommand&, const TBoardKeyCommand&) = default;
};

// The command of a Qt key code: the arrows move, Space and Return select,
// H asks for a hint, P and Pause pause or resume; any other key is bkNone.
TBoardKeyCommand BoardKeyCommand(int Key);

// The keyboard's place on the board. It is shown only once a key has used
// it, so that a player who never touches the keyboard sees the board as it
// always was; a click hides it again and leaves it on the clicked cell.
class TBoardCursor {
public:
    // Shows the cursor and moves it one step, stopping at the board's edges.
    void Move(std::int32_t StepRow, std::int32_t StepCol);
    void Show() { FShown = true; }
    // Puts it on a cell of the board; NoCell leaves it where it is.
    void MoveTo(TCell Cell);
    // Hides it; a cell on the board becomes its place for the next key.
    void HideAt(TCell Cell);
    TCell Cell() const { return FCell; }
    bool Shown() const { return FShown; }
    // The cell to draw the cursor on, NoCell while it is hidden.
    TCell ShownCell() const { return FShown ? FCell : NoCell; }

private:
    TCell FCell{0, 0};
    bool FShown = false;
};
