#pragma once
// Where the ranking file lives.
#include <QString>

// The executable's full path with its extension replaced by ".dat"; a name
// without extension gets ".dat" appended (Brambooly -> Brambooly.dat). A dot
// that starts the file name marks a hidden file, not an extension.
QString RankFileNameFor(const QString& ExecutablePath);

// Where the one file the program writes at a game's end and at exit lives.
// FileName is empty when there is nowhere to keep it; Problem then says why,
// as it does when the folder for it cannot be made. Empty, all is well.
struct TRankPlace {
    QString FileName;
    QString Problem;
};

// Beside the executable while its folder can be written, otherwise, and
// always for a program in /usr or /opt (an installed copy), in DataFolder,
// which is made if missing (an empty DataFolder: none could be found). An
// empty ExecutablePath (a path that is not text) means the program's own
// name in DataFolder.
TRankPlace ChooseRankPlace(const QString& ExecutablePath, const QString& DataFolder);
// The same with the user's data folder for this application.
TRankPlace ChooseRankPlace(const QString& ExecutablePath);
// The user's data folder by the base-directory rules: XDG_DATA_HOME when it
// is an absolute path (a relative one is ignored), otherwise
// $HOME/.local/share; empty when HOME is no absolute path either, so that
// nothing is ever written relative to the working folder or under "/".
QString UserDataHome();
// The file read at start: SaveTo, except that while it does not exist yet a
// file left beside the executable (by a copy that could still write there)
// is read instead, so that its scores move on into SaveTo.
QString RankFileToRead(const QString& ExecutablePath, const QString& SaveTo);
