#pragma once
// Application-wide facilities the classic framework gave every program: its
// title, the standard error box, its own executable's path, and the fonts the
// window layouts ask for by their classic names.
#include <QString>
#include <QStringList>
#include <functional>

class QFont;
class QWidget;

// The executable's file name up to its first dot, every letter after the
// first in lower case: "Brambooly" for Brambooly, "My" for MY.GAME.EXE.
QString ApplicationTitleFor(const QString& ExecutableFileName);
QString ApplicationTitle();
// The running program's full path.
QString ExecutablePath();
// The standard error box: the application title as caption, the text as message.
void ShowErrorBox(const QString& Message, QWidget* Parent = nullptr);
// Maps "Century Gothic", "Arial" and "Tahoma" to the free fonts that stand in
// for them here. Call once at start, before any window exists.
void RegisterFontSubstitutes();

// The stretch that gives Font, a font the layouts name, the widths they were
// made for: narrower where only the last-resort stand-in is installed,
// unstretched otherwise.
int LayoutFontStretch(const QFont& Font);

// One line for each font of the layouts that is missing together with its
// stand-in, naming the family and the Debian package that provides it.
// Installed tells whether a family is there.
QStringList MissingFontNotes(const std::function<bool(const QString&)>& Installed);
// The same for this machine's fonts.
QStringList MissingFontNotes();
// Lets threads' synchronised calls reach the GUI thread: each queued call
// posts an event to the application whose handler runs them.
void InstallSynchronizeBridge();
