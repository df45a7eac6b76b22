#pragma once
// Which paths the ranking file may be read and replaced through.
#include <QByteArray>
#include <QString>

// The file a path leads to, checked: Error says why it is no ranking file
// (or cannot be looked at); Exists, whether there is a file to read.
struct TCheckedPath {
    QByteArray Path;
    QString Error;
    bool Exists = false;
};

// Follows the links at Path to the file they lead to and checks it. Only a
// regular file is a ranking file; a FIFO, device, socket, folder or a link
// to nothing is refused, and so is a link that another user put in a folder
// open to all (sticky and writable by anyone, like /tmp), unless the
// kernel's own protection would follow it (it is the player's or the
// folder owner's).
TCheckedPath CheckRankPath(const QByteArray& Path);
