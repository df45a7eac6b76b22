#pragma once
// The ranking file: its text format, and reading and writing it.
//
// One line per entry, best first: score and level in signed decimal and the
// date text, separated by commas, each line ended by CR LF; no header.
#include <chrono>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "mainwindow/RankRecord.h"

// The entries of a file's content in file order. Lines end at LF; a CR is
// never part of a line; a Ctrl+Z (0x1A) at the start of a line ends the text.
// A line with fewer than three comma-text fields is skipped. Score and level
// are read as 32-bit signed numbers (a leading sign, then decimal digits, or
// hexadecimal digits after "$" or "0x"); anything else, or a number outside
// the 32-bit range, reads as 0. The date is the third field, cut to
// MaxRankDateLength bytes; further fields are ignored. PrevIndex is -1.
std::vector<TRankRecord> ReadRankText(QByteArrayView Content);

// The content of a file holding the entries in the given order. A date that
// would read back differently is quoted (see QuoteCommaField); the dates our
// own format makes are written as they are.
QByteArray WriteRankText(const std::vector<TRankRecord>& Records);

// A real ranking is a few hundred bytes; a file beyond this is not one, and
// reading stops there whatever it holds.
constexpr qint64 MaxRankFileSize = qint64{1024} * 1024;

// How long a save waits for another copy that is saving. While the window
// waits with it, a quarter of a second: a copy that keeps the lock longer is
// stopped or stuck. At exit no one waits on the save, and a loaded machine
// may keep a saving copy busy for longer.
constexpr std::chrono::milliseconds PlayingLockWait{250};
constexpr std::chrono::milliseconds ClosingLockWait{5000};

// The file on disk is worked on with the system's calls on the path's bytes,
// so names that are not valid text work too. Only a regular file is a
// ranking file, directly or through links; a FIFO, device, socket, folder or
// a link to nothing is never opened for reading or writing, and never
// replaced. Links are followed: the file they lead to is read and replaced,
// and the link stays a link. Only a place no other user can change is used
// (see RankTrust.h): a link of another user's, or a folder on the way that
// another user owns or may write in, is refused.

// Reads the file into Records. No file means no entries and no error. A file
// that exists but cannot be read, is not a regular file, lies in a place
// another user could change or is larger than MaxRankFileSize leaves Records
// empty and returns the error text for the player; on success the text is
// empty.
[[nodiscard]] QString ReadRankFile(const QByteArray& FileName, std::vector<TRankRecord>& Records);

// Gives the entries the file holds now; returns those to write.
using TRankMerge = std::function<std::vector<TRankRecord>(const std::vector<TRankRecord>& OnDisk)>;

// What a save did: whether the file now holds the merge's result, and the
// text for the player, empty when all went well. A save can succeed and
// still say something (its folder could not be flushed to the disk).
struct TRankFileUpdate {
    QString Error;
    bool Replaced = false;
};

// Replaces the file's entries by Merge's result, under a lock that other
// copies of the program take as well, so none writes between this one's
// reading and replacing. The lock is a file no other user can make or
// change: beside the ranking file (".NAME.lock") where its folder is the
// player's alone, and in the player's private runtime folder
// (XDG_RUNTIME_DIR, named after the ranking's folder) where there is one;
// a copy takes every one of the two it can, so copies with and without a
// runtime folder keep each other out. Where no lock can be had the save
// fails and says so; so does one whose lock another copy keeps longer than
// LockWait. A file that already holds what Merge gives is not written again.
// Otherwise the text goes to a new file in the same folder that is written,
// flushed to the disk and closed, every step checked, and only then takes
// the file's place; until it is whole it has no name where the file system
// allows, and the new files that copies killed in the middle of a save left
// behind are removed first. On a failure before the file is replaced the
// earlier file stays as it was.
[[nodiscard]] TRankFileUpdate UpdateRankFile(const QByteArray& FileName, const TRankMerge& Merge,
                                             std::chrono::milliseconds LockWait = PlayingLockWait);
// Replaces the file's entries by Records, whatever it held; the text for the
// player, empty when all went well.
[[nodiscard]] QString WriteRankFile(const QByteArray& FileName, const std::vector<TRankRecord>& Records);

// For tests: the call that flushes a written file to the disk (fsync unless
// set); nullptr restores it.
void SetRankFileFlush(int (*Flush)(int Fd));
