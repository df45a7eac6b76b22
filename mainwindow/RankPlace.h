#pragma once
// Where the ranking file lives. Paths are the system's bytes, as the
// environment and the kernel give them: they need not be valid text.
#include <QByteArray>
#include <QString>

// The executable's full path with its extension replaced by ".dat"; a name
// without extension gets ".dat" appended (Brambooly -> Brambooly.dat). A dot
// that starts the file name marks a hidden file, not an extension.
QByteArray RankFileNameFor(const QByteArray& ExecutablePath);

// Where the one file the program writes at a game's end and at exit lives.
// FileName is empty when there is nowhere to keep it; Problem then says why,
// as it does when the folder for it cannot be made. Empty, all is well.
struct TRankPlace {
    QByteArray FileName;
    QString Problem;
};

// Beside the executable when its folder is the player's alone (theirs, and
// no one else can write in it), reached in a trusted way (see RankTrust.h),
// and the player can write in it; otherwise in DataFolder, which is made if
// missing (an empty DataFolder: none could be found). An installed program
// (one under /usr or /opt, or one whose prefix holds the menu entry its
// install put there) always keeps it in DataFolder, even for root. A
// DataFolder that is not the player's alone, or is reached through a place
// another user could change, is refused with Problem naming it. An empty
// ExecutablePath means the program's own name in DataFolder.
TRankPlace ChooseRankPlace(const QByteArray& ExecutablePath, const QByteArray& DataFolder);
// The same with the user's data folder for this application.
TRankPlace ChooseRankPlace(const QByteArray& ExecutablePath);
// The user's data folder by the base-directory rules: XDG_DATA_HOME when it
// is an absolute path (a relative one is ignored), otherwise
// $HOME/.local/share; empty when HOME is no absolute path either, so that
// nothing is ever written relative to the working folder or under "/".
QByteArray UserDataHome();
// The file read at start: SaveTo, except that while it does not exist yet a
// file left beside the executable (by a copy that could still write there)
// is read instead, so that its scores move on into SaveTo.
QByteArray RankFileToRead(const QByteArray& ExecutablePath, const QByteArray& SaveTo);
