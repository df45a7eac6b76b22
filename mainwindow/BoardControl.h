#pragma once
// The board's controller: what the pointer and the keyboard do on a running
// level (the keyboard cursor, selections, the hint) and the player's pause.
#include <functional>

#include <Qt>

#include "boardview/BoardKeys.h"
#include "engine/VertialField.h"

class TBoardPainter;
class TMainSpeech;

namespace Ui {
class MainForm;
}

class TBoardControl {
public:
    // Repaint composes the board anew from the engine's state.
    TBoardControl(TGameThread& Game, const Ui::MainForm& Form, TBoardPainter& Painter, TMainSpeech& Speech,
                  std::function<void()> Repaint);

    // A release of Button at the board's pixel (X, Y).
    void MouseUp(Qt::MouseButton Button, int X, int Y);
    // A key pressed on the board; false when it is not the board's.
    bool KeyDown(int Key);
    // What a release of Button on Cell does, by the pointer or the keyboard.
    void Press(Qt::MouseButton Button, TCell Cell);
    TCell CursorCell() const { return Cursor.Cell(); }

private:
    // The right click's hint; the cell it names, or NoCell without a move.
    TCell ShowHint();
    void ShowCursor();
    void TogglePause();

    TGameThread& Game;
    const Ui::MainForm& Form;
    TBoardPainter& Painter;
    TMainSpeech& Speech;
    std::function<void()> Repaint;
    TBoardCursor Cursor;
};
