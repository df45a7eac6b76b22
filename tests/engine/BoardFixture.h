#pragma once
// Boards written as text, and a brute-force view of the rules to check the
// engine against: nothing here calls the engine's own rules.
//
// A board text is eight rows of eight characters from the top row down:
// '1'..'7' an animal of that kind, '.' an empty cell.
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "VertialField.h"

using TBoardText = std::array<std::string_view, BoardSize>;

// Writes the board into Cells; a malformed text aborts the test binary.
void ParseBoard(const TBoardText& Text, TBoardKinds& Cells);
// Puts a board on the state and clears every mark, as a settled board has them.
void LayBoard(TGameState& State, const TBoardText& Text);
// The board as text, one row a line, for failure messages.
std::string BoardToText(const TBoardKinds& Cells);

bool OnTheBoard(TCell C);
// Whether any row or column holds three equal kinds in a row (empty cells count as a kind).
bool HasRun(const TBoardKinds& Cells);
// Whether a run of three or more equal kinds passes through C.
bool RunThrough(const TBoardKinds& Cells, TCell C);
// Whether swapping two neighbours puts one of them into a run.
bool SwapMakesRun(const TBoardKinds& Cells, TCell A, TCell B);
// Every neighbour swap tried: the number of swaps that make a run.
int CountMoves(const TBoardKinds& Cells);
// The cell a hint tells the player to move the animal to.
TCell HintTarget(TCell From, THintDir HintDir);
bool IsFull(const TBoardKinds& Cells);
int CountEmpty(const TBoardKinds& Cells);
int CountMarks(const TBoardMarks& Marks, TCellMark Mark);

// A full board without runs, drawn from KindCountUsed kinds (3..7). Nearly
// every such board holds several moves.
void RandomBoardWithoutRuns(std::mt19937& Random, int KindCountUsed, TBoardKinds& Cells);
// A full board without runs that holds no move or only a few: a striped
// pattern without a move, its kinds shuffled, with up to Changes cells
// changed at random places.
void NearlyStuckBoard(std::mt19937& Random, int Changes, TBoardKinds& Cells);

// How a cell reads in failure messages.
inline void PrintTo(const TCell& Cell, std::ostream* Out) { *Out << "(" << Cell.Row << ", " << Cell.Col << ")"; }
