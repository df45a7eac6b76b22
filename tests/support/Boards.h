#pragma once
// Named boards the engine's tests and benchmarks share. Each was checked by
// trying every neighbour swap: the comments say which swaps make a run.
#include "tests/support/BoardFixture.h"

// Kind (Row + 2 Col) mod 7 + 1: no run, and no swap makes one.
inline constexpr TBoardText NoMoveBoard{"13572461", "24613572", "35724613", "46135724",
                                        "57246135", "61357246", "72461357", "13572461"};

// The only move: (0, 0) right, beside the pair at (0, 2) and (0, 3).
inline constexpr TBoardText OnlyMoveAtTopLeft{"13112461", "24613572", "35724613", "46135724",
                                              "57246135", "61357246", "72461357", "13572461"};

// The only move swaps (2, 2) and (2, 3): the animal at (2, 3) moves left
// beside (2, 0) and (2, 1). The unturned scan sees nothing of it.
inline constexpr TBoardText OnlyMoveAfterTwoTurns{"13572461", "24613572", "11714613", "46635724",
                                                  "57246135", "61357246", "72461357", "13572461"};

// The only move: (5, 6) right, between (4, 7) and (6, 7).
inline constexpr TBoardText OnlyMoveBetweenAPair{"13572461", "24613572", "35724613", "46135724",
                                                 "57246431", "61357216", "72461351", "13572465"};

// The only move: (6, 3) up, below the pair at (4, 3) and (3, 3).
inline constexpr TBoardText OnlyMoveAfterOneTurn{"13572461", "24643572", "35724613", "46115724",
                                                 "57216135", "61357246", "72411357", "13572461"};

// The only move: (1, 5) down, above the pair at (3, 5) and (4, 5).
inline constexpr TBoardText OnlyMoveAfterThreeTurns{"13572461", "24613172", "35724653", "46135124",
                                                    "57246135", "61357246", "72461357", "13572461"};

// The only move: (5, 0) right, beside the pair below at (6, 1) and (7, 1):
// the search meets it in its last orientation, three cells before the end.
inline constexpr TBoardText OnlyMoveFoundLast{"13572461", "24613572", "35724613", "46135724",
                                              "57246135", "14357246", "71461357", "71572461"};

// The only move swaps (2, 4) and (2, 5): a vertical run of three 3s in
// column 4, rows 0 to 2.
inline constexpr TBoardText VerticalRunBoard{"13573461", "24613572", "35724313", "46135724",
                                             "57246135", "61357246", "72461357", "13572461"};

// Swapping (1, 4) and (2, 4) makes a run of three 2s in row 1, columns 2 to
// 4; once it is gone the 5 at (0, 2) falls onto the 5s at (2, 2) and (3, 2)
// and makes a chain. (Swapping (0, 2) and (1, 2) is the board's other move.)
inline constexpr TBoardText CascadeBoard{"13577461", "64223572", "35542613", "46535724",
                                         "57246135", "61357246", "72461357", "13572461"};
