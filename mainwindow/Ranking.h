#pragma once
// The ranking: the best scores, best first, with the level reached, the
// moment of entry and how each entry moved since the last snapshot.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

#include "mainwindow/RankFile.h"
#include "mainwindow/RankRecord.h"

class QDateTime;
class QLocale;

class TRanking {
public:
    // The status marks of the list rows, numbered as the images that show them.
    enum TStatusImage { siNew = 0, siSamePlace = 1, siMovedDown = 2 };

    static constexpr int MaxEntries = 10;

    // Replaces the entries by those of the file (none if there is no file),
    // sorted, with the snapshot taken. A file that exists but cannot be read
    // gives an empty ranking and the error text, and from then on Save leaves
    // that file alone. On success the text is empty.
    [[nodiscard]] QString Load(const QByteArray& FileName);
    // Writes the entries to the file, replacing it atomically; returns the
    // error text, empty on success. Entries another copy of the program has
    // saved there since this one loaded (or last saved) are kept: they join
    // this ranking, which is then sorted and cut to MaxEntries. After a
    // failed Load that same file is not touched: with no entries there is
    // nothing to lose and nothing is said, with new entries the first Save
    // says that they were not saved. A file that already holds what this
    // ranking would write is left untouched. LockWait: how long to wait for
    // another copy that is saving.
    [[nodiscard]] QString Save(const QByteArray& FileName, std::chrono::milliseconds LockWait = PlayingLockWait);
    // There is no file to save to, for the given reason (no data folder, or
    // one that cannot be made): from then on Save touches no file, and the
    // first Save with entries says that they were not saved, and why.
    void KeepNoFile(const QString& Reason);

    // Enters a game's score if it is greater than 0, dated Now in the
    // locale's format; the ranking is then sorted and cut to MaxEntries, so a
    // score below a full ranking is dropped at once. The window refills its
    // list afterwards.
    void AddScore(std::int32_t Score, std::int32_t Level, const QDateTime& Now, const QLocale& Locale);
    // Takes the snapshot the status marks compare with: every entry's
    // PrevIndex becomes its position.
    void SaveRankPositions();
    // Drops the last entries until at most Keep are left.
    void TrimRanking(int Keep);
    // The best score, or 0 with no entries.
    std::int32_t TopScore() const;

    // The mark of the entry at Position: new since the snapshot, in the same
    // place, or moved down. An entry can move up only by trading places with
    // one equal in score and date, which the player cannot tell apart from
    // it; it counts as in the same place. (The sort keeps such entries in
    // their order, so this does not happen.)
    TStatusImage StatusImage(int Position) const;

    const std::vector<TRankRecord>& Records() const { return FRecords; }

private:
    void Sort();
    std::vector<TRankRecord> MergedWith(const std::vector<TRankRecord>& OnDisk) const;

    void RememberOnDisk(const std::vector<TRankRecord>& OnDisk);

    std::vector<TRankRecord> FRecords;
    // The entries as the file held them when this copy last read or wrote
    // it, as sorted fingerprints of their fields rather than a second copy
    // of a ranking that may be large: any others found there at a save were
    // written by another copy.
    std::vector<std::size_t> FLastOnDisk;
    // The file that could not be read at start, and whether the scores that
    // cannot be saved there were reported.
    QByteArray FUnreadFile;
    // Why no file can be saved at all, if none can.
    QString FNoFileReason;
    bool FUnsavedReported = false;
};
