/*
 * Keeps the ranking sorted in memory and brings it together with a file that other copies of the
 * program may also write. Load takes the file's entries and remembers their fingerprints. Save
 * merges in entries on the disk that those fingerprints do not cover, and takes over the merged
 * list once the file is replaced. AddScore changes memory only, so a new score reaches the file
 * with the next successful Save.
 */
#include "mainwindow/Ranking.h"

#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QLocale>

#include "mainwindow/RankDate.h"
#include "mainwindow/RankFile.h"

namespace {

// PrevIndex is left out: it depends on the last snapshot, so the same entry could otherwise look
// like two.
std::size_t FingerprintOf(const TRankRecord& Record)
{
    // A fixed seed: fingerprints are compared only within one run.
    return qHashMulti(0, Record.Score, Record.Level, Record.Date);
}

// Sorted for the search in EntriesNotIn, with repeats kept because they are counted there.
std::vector<std::size_t> SortedFingerprints(const std::vector<TRankRecord>& Records)
{
    std::vector<std::size_t> Fingerprints;
    Fingerprints.reserve(Records.size());
    for (const TRankRecord& Record : Records)
        Fingerprints.push_back(FingerprintOf(Record));
    std::sort(Fingerprints.begin(), Fingerprints.end());
    return Fingerprints;
}

// The entries of Of whose fingerprints Known does not hold, counting
// repeats: an entry twice in Of and once in Known is new once.
std::vector<TRankRecord> EntriesNotIn(const std::vector<TRankRecord>& Of, const std::vector<std::size_t>& Known)
{
    std::vector<std::pair<std::size_t, std::size_t>> ByFingerprint; // fingerprint, index in Of
    ByFingerprint.reserve(Of.size());
    for (std::size_t I = 0; I < Of.size(); ++I)
        ByFingerprint.emplace_back(FingerprintOf(Of[I]), I);
    std::sort(ByFingerprint.begin(), ByFingerprint.end());
    std::vector<TRankRecord> Missing;
    auto KnownAt = Known.begin();
    // Both lists ascend, so KnownAt only moves forward. With 5, 5, 9 in Of and 5, 7 in Known, the
    // first 5 uses up the known one, the second finds 7 and is new, and 9 finds the end and is
    // new.
    for (const auto& [Fingerprint, Index] : ByFingerprint) {
        KnownAt = std::lower_bound(KnownAt, Known.end(), Fingerprint);
        if (KnownAt != Known.end() && *KnownAt == Fingerprint)
            ++KnownAt;
        else
            Missing.push_back(Of[Index]);
    }
    // In the order of fingerprints, not of rank: the caller has to sort.
    return Missing;
}

} // namespace

QString TRanking::Load(const QByteArray& FileName)
{
    QString Error = ReadRankFile(FileName, FRecords);
    // Save refuses to write to a file that could not be read, so that its contents are not
    // replaced by a ranking that lacks them.
    FUnreadFile = Error.isEmpty() ? QByteArray() : FileName;
    FUnsavedReported = false;
    RememberOnDisk(FRecords);
    Sort();
    // Only after Sort, since the positions stored are places in the ranking.
    SaveRankPositions();
    return Error;
}

QString TRanking::Save(const QByteArray& FileName, std::chrono::milliseconds LockWait)
{
    if (!FNoFileReason.isEmpty() || FileName == FUnreadFile) {
        // The first refused save with entries to lose is reported, later ones stay silent until
        // Load or KeepNoFile clears the flag. The empty check comes first so that a save with
        // nothing to lose does not use up the report.
        if (FRecords.empty() || std::exchange(FUnsavedReported, true))
            return {};
        if (!FNoFileReason.isEmpty())
            return QStringLiteral("The new scores were not saved. %1").arg(FNoFileReason);
        return QStringLiteral("The new scores were not saved: the ranking file \"%1\" could not be read at start "
                              "and is left as it was.")
            .arg(QDir::toNativeSeparators(QFile::decodeName(FileName)));
    }
    std::vector<TRankRecord> Written;
    const TRankFileUpdate Update = UpdateRankFile(
        FileName,
        [&](const std::vector<TRankRecord>& OnDisk) {
            // Kept outside the callback, because FRecords may take the merged list over only when
            // the file was really replaced; after a failed save it stays as it was.
            Written = MergedWith(OnDisk);
            return Written;
        },
        LockWait);
    // Once the file is replaced it holds what was written, even where the
    // save has something to say: taken for another copy's, these entries
    // would be entered again at every save.
    if (Update.Replaced) {
        FRecords = std::move(Written);
        RememberOnDisk(FRecords);
    }
    return Update.Error;
}

void TRanking::RememberOnDisk(const std::vector<TRankRecord>& OnDisk) { FLastOnDisk = SortedFingerprints(OnDisk); }

void TRanking::KeepNoFile(const QString& Reason)
{
    FNoFileReason = Reason;
    FUnsavedReported = false;
}

std::vector<TRankRecord> TRanking::MergedWith(const std::vector<TRankRecord>& OnDisk) const
{
    // An entry seen on the disk before but gone from FRecords was dropped here, by trimming for
    // example, and is not brought back.
    std::vector<TRankRecord> FromOthers = EntriesNotIn(OnDisk, FLastOnDisk);
    if (FromOthers.empty())
        return FRecords;
    std::vector<TRankRecord> Merged = FRecords;
    for (TRankRecord& Record : FromOthers) {
        // Marks the entry as new to this copy, so StatusImage gives siNew.
        Record.PrevIndex = -1;
        Merged.push_back(std::move(Record));
    }
    // Our own entries were put in first and the sort is stable, so they stay above equal ones from
    // others. Cutting comes after it, so that the lowest entries go.
    SortByRank(Merged);
    if (Merged.size() > static_cast<std::size_t>(MaxEntries))
        Merged.resize(MaxEntries);
    return Merged;
}

void TRanking::AddScore(std::int32_t Score, std::int32_t Level, const QDateTime& Now, const QLocale& Locale)
{
    if (Score <= 0)
        return;
    TRankRecord Record;
    Record.Score = Score;
    Record.Level = Level;
    Record.Date = CutDateText(FormatRankDate(Now, Locale).toUtf8());
    // The new entry keeps PrevIndex -1 and so shows as new. In a full ranking a score that is too
    // low is sorted to the end and trimmed again at once.
    FRecords.push_back(std::move(Record));
    Sort();
    TrimRanking(MaxEntries);
}

void TRanking::SaveRankPositions()
{
    for (std::size_t I = 0; I < FRecords.size(); ++I)
        FRecords[I].PrevIndex = static_cast<std::int32_t>(I);
}

void TRanking::TrimRanking(int Keep)
{
    // A negative Keep counts as 0 and empties the ranking.
    const std::size_t Kept = static_cast<std::size_t>(std::max(Keep, 0));
    if (FRecords.size() > Kept)
        FRecords.resize(Kept);
}

// Relies on FRecords being sorted, the best entry first.
std::int32_t TRanking::TopScore() const { return FRecords.empty() ? 0 : FRecords.front().Score; }

TRanking::TStatusImage TRanking::StatusImage(int Position) const
{
    const std::int32_t PrevIndex = FRecords.at(static_cast<std::size_t>(Position)).PrevIndex;
    if (PrevIndex == -1)
        return siNew;
    // If a new entry takes position 1, the one snapshotted there moves to 2, and 1 < 2 gives
    // siMovedDown; the entry at 0 gives siSamePlace.
    return PrevIndex < Position ? siMovedDown : siSamePlace;
}

void TRanking::Sort() { SortByRank(FRecords); }
