#pragma once
// Which paths the ranking file may be read and replaced through. A place is
// trusted as a careful secure-shell client trusts its own folder: every
// folder on the way is the player's or the system's (root's) and no one else
// can write in it, except a folder like /tmp (sticky, open to all) where
// the next step is the player's own (or root's, which no one else can move
// either); a link is followed only when it is the player's or root's. Then no other user can change what the path leads
// to between its check and its use.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The file a path leads to, checked. Path is where it really is, every link
// on the way resolved, so that it is replaced there. Error says why it is no
// ranking file or why its place is not trusted (or cannot be looked at);
// Exists, whether there is a file to read. Folder is the status of the
// folder that holds it, when there is one.
struct TCheckedPath {
    QByteArray Path;
    QString Error;
    bool Exists = false;
    struct stat Folder {};
};

// Only a regular file is a ranking file; a FIFO, device, socket, folder, a
// link to nothing or a place that is not trusted is refused. An empty path
// leads to no file.
TCheckedPath CheckRankPath(const QByteArray& Path);

// Whether a folder is the player's and no one else can write in it.
bool IsPrivateFolder(const struct stat& Folder);

// Why Folder is no place to keep the player's file FileName, or empty when
// it is a folder of the player's alone, reached in a trusted way. Missing,
// whether it (or a folder above it) is absent: no error then.
QString CheckPrivateFolder(const QByteArray& Folder, const QByteArray& FileName, bool& Missing);
