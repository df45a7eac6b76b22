#pragma once
// Paths as the system gives them: raw bytes, which need not be valid UTF-8
// (a folder named in another encoding). Files are reached through the bytes;
// text is only for showing them.
#include <QByteArray>
#include <QString>

// Path bytes as text: empty unless they are valid UTF-8, since such a path
// as text would name another file.
QString PathText(const QByteArray& Bytes);
// The folder a path names its file in, with its trailing slash, so that a
// file name appended to it names a file beside the path's: "./" for a bare
// file name, empty for an empty path.
QByteArray FolderOf(const QByteArray& PathBytes);
