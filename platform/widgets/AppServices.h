#pragma once
// Application-wide facilities the classic framework gave every program: its
// title, the standard error box, its own executable's path, and the fonts the
// window layouts ask for by their classic names.
#include <QString>

class QWidget;

// The executable's file name up to its first dot, every letter after the
// first in lower case: "Brambooly" for Brambooly, "My" for MY.GAME.EXE.
QString ApplicationTitleFor(const QString& ExecutableFileName);
QString ApplicationTitle();
// The running program's full path.
QString ExecutablePath();
// The standard error box: the application title as caption, the text as
// message. Once the process was asked to terminate, the text goes to the
// standard error output instead.
void ShowErrorBox(const QString& Message, QWidget* Parent = nullptr);
// Maps "Century Gothic", "Arial" and "Tahoma" to the free fonts that stand in
// for them here. Call once at start, before any window exists.
void RegisterFontSubstitutes();
// Lets threads' synchronised calls reach the GUI thread: each queued call
// posts an event to the application whose handler runs them.
void InstallSynchronizeBridge();
