#pragma once
// The ranking file: where it lives, its text format, and reading and writing it.
//
// One line per entry, best first: score and level in signed decimal and the
// date text, separated by commas, each line ended by CR LF; no header.
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "RankRecord.h"

// The executable's full path with its extension replaced by ".dat"; a name
// without extension gets ".dat" appended (Brambooly -> Brambooly.dat). A dot
// that starts the file name marks a hidden file, not an extension.
QString RankFileNameFor(const QString& ExecutablePath);

// The one file the program reads at start and writes at exit: beside the
// executable while its folder can be written, otherwise (an installed copy)
// in DataFolder, which is created if missing. Reading and writing use the
// same choice, so the scores of one run are those the next run shows.
QString ChooseRankFileName(const QString& ExecutablePath, const QString& DataFolder);
// The same with the user's data folder for this application.
QString ChooseRankFileName(const QString& ExecutablePath);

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

// Reads the file into Records. No file means no entries and no error. A file
// that exists but cannot be read leaves Records empty and returns the error
// text for the player; on success the text is empty.
[[nodiscard]] QString ReadRankFile(const QString& FileName, std::vector<TRankRecord>& Records);

// Replaces the file atomically: the whole text goes to a temporary file in the
// same folder, which then takes the file's place. On any failure the earlier
// file stays as it was and the error text for the player is returned; on
// success the text is empty.
[[nodiscard]] QString WriteRankFile(const QString& FileName, const std::vector<TRankRecord>& Records);
