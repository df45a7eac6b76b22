#pragma once
// Application-wide facilities the classic framework gave every program: its
// title, the standard error box, its own executable's path, and the fonts the
// window layouts ask for by their classic names.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFont;
class QWidget;

// The executable's file name up to its first dot, every letter after the
// first in lower case: "Brambooly" for Brambooly, "My" for MY.GAME.EXE.
QString ApplicationTitleFor(const QString& ExecutableFileName);
QString ApplicationTitle();

// The program's own name, for whatever cannot be named from its file.
inline constexpr char ProgramName[] = "Brambooly";

// The running program's full path as the system gives it: its raw bytes,
// which need not be valid UTF-8 (a folder named in another encoding).
QByteArray ExecutablePathBytes();
// The same as text; empty when the bytes are not valid UTF-8, since such a
// path as text would name another file.
QString ExecutablePath();
// The path's last part as text, or ProgramName when it cannot be told.
QString ExecutableFileName();
// The folder holding the program, with its trailing slash, as raw bytes;
// empty when the path is unknown. Files beside the program are reached
// through these bytes.
QByteArray ExecutableFolderBytes();
// A name that opens the running program's own file for reading, whatever
// its path holds.
QString ExecutableFileToRead();

// Path bytes as text: empty unless they are valid UTF-8.
QString PathText(const QByteArray& Bytes);
// The last part of a path as text, or ProgramName.
QString FileNameOrProgramName(const QByteArray& PathBytes);
// A path's folder with its trailing slash; empty for an empty path.
QByteArray FolderOf(const QByteArray& PathBytes);
// The standard error box: the application title as caption, the text as
// message; over Parent when that is on screen, centred on the screen
// otherwise. Once the process was asked to terminate, the text goes to the
// standard error output instead.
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
// wakes the application's event loop, which runs them. Call once the
// application exists.
void InstallSynchronizeBridge();

// Before the application exists: on X11, windows reach the server through
// its socket rather than shared memory (Qt's QT_XCB_NO_MITSHM, which turns
// shared memory off whatever its value).
void SendFramesThroughTheSocket();
