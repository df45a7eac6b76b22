#include "mainwindow/BoardControl.h"

#include "boardview/BoardAccessible.h"
#include "boardview/BoardInput.h"
#include "boardview/BoardPainter.h"
#include "boardview/SquareGrid.h"
#include "mainwindow/MainSpeech.h"
#include "platform/widgets/TLabel.h"
#include "ui_MainUnit.h"

TBoardControl::TBoardControl(TGameThread& Game, const Ui::MainForm& Form, TBoardPainter& Painter, TMainSpeech& Speech,
                             std::function<void()> Repaint)
    : Game(Game), Form(Form), Painter(Painter), Speech(Speech), Repaint(std::move(Repaint))
{
}

void TBoardControl::MouseUp(Qt::MouseButton Button, int X, int Y)
{
    const TCell Cell = CellAtPoint(Grid, X, Y);
    if (Cursor.Shown()) {
        Cursor.HideAt(Cell);
        ShowCursor();
    }
    // A click on the paused board only resumes the level.
    if (Game.Paused()) {
        TogglePause();
        return;
    }
    Press(Button, Cell);
}

bool TBoardControl::KeyDown(int Key)
{
    const TBoardKeyCommand Command = BoardKeyCommand(Key);
    if (Command.Action == bkPause) {
        TogglePause();
        return true;
    }
    if (Command.Action == bkNone)
        return false;
    if (Game.Paused())
        return true;
    if (Command.Action == bkMove)
        Cursor.Move(Command.StepRow, Command.StepCol);
    else
        Cursor.Show();
    if (Command.Action == bkSelect)
        Press(Qt::LeftButton, Cursor.Cell());
    else if (Command.Action == bkHint && !Game.Suspended())
        // The keyboard's hint also puts the cursor on the animal to move.
        Cursor.MoveTo(ShowHint());
    ShowCursor();
    return true;
}

void TBoardControl::ShowCursor()
{
    Painter.SetCursor(Cursor.ShownCell());
    Repaint();
    ReportCursorCell(*Form.BoxGame, Cursor.Cell());
}

void TBoardControl::TogglePause()
{
    if (Game.Paused()) {
        Painter.SetPaused(false);
        Repaint();
        Speech.Say(QStringLiteral("resumed"));
        Game.Unpause();
        return;
    }
    // Only a running level pauses, whatever it is doing, its end's sweep
    // included; between levels and after the game there is none.
    if (!Game.Pause())
        return;
    Painter.SetPaused(true);
    Repaint();
    Speech.Say(QStringLiteral("paused, P to resume"));
}

void TBoardControl::Press(Qt::MouseButton Button, TCell Cell)
{
    if (Game.Suspended())
        return;
    if (Button == Qt::LeftButton) {
        Game.SelectCell(Cell);
    } else if (Button == Qt::RightButton) {
        ShowHint();
    }
}

TCell TBoardControl::ShowHint()
{
    TCell Hint;
    THintDir Dir;
    // Without a move there is nothing to show: the hint stays as it was.
    if (Game.FindHint(Hint, Dir))
        return NoCell;
    Form.LblHint->SetCaption(QString::asprintf("MOVE (%d,%d) %s", Hint.Row + 1, Hint.Col + 1, DirNames[Dir]));
    Speech.Say(Form.LblHint->text());
    return Hint;
}
