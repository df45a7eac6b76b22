#pragma once
// The running program's own file: its path, its name and its folder.
#include <QByteArray>
#include <QString>

// The program's own name, for whatever cannot be named from its file.
inline constexpr char ProgramName[] = "Brambooly";

// The running program's full path as the system gives it: its raw bytes.
QByteArray ExecutablePathBytes();
// The same as text; empty when the bytes are not valid UTF-8.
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

// The last part of a path as text, or ProgramName.
QString FileNameOrProgramName(const QByteArray& PathBytes);
