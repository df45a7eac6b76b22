/*
 * Keeps the ranking in memory and brings it together with its file. Load fills the entries and
 * remembers them as the file's last known contents; AddScore enters, sorts and trims; Save merges
 * in what the file has gained since and takes the merged list over once the file is replaced. The
 * entries stay sorted between calls, which TopScore and TrimRanking rely on.
 */
#include "mainwindow/Ranking.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "mainwindow/RankDate.h"
#include "mainwindow/RankFile.h"

namespace {

// Orders entries by every field, so that equal entries stand together.
bool LessInEveryField(const TRankRecord& A, const TRankRecord& B)
{
    // PrevIndex is left out: it belongs to the snapshot, and would make the same entry look
    // different in memory and on disk.
    return std::tie(A.Score, A.Level, A.Date) < std::tie(B.Score, B.Level, B.Date);
}

// The entries of Of that From does not hold, counting repeats.
std::vector<TRankRecord> EntriesNotIn(std::vector<TRankRecord> Of, std::vector<TRankRecord> From)
{
    std::sort(Of.begin(), Of.end(), LessInEveryField);
    std::sort(From.begin(), From.end(), LessInEveryField);
    std::vector<TRankRecord> Missing;
    // Both lists must be sorted by this same order. An entry twice in Of and once in From comes
    // out once.
    std::set_difference(Of.begin(), Of.end(), From.begin(), From.end(), std::back_inserter(Missing), LessInEveryField);
    return Missing;
}

} // namespace

QString TRanking::Load(const QString& FileName)
{
    QString Error = ReadRankFile(FileName, FRecords);
    FUnreadFile = Error.isEmpty() ? QString() : FileName;
    FUnsavedReported = false;
    FLastOnDisk = FRecords;
    Sort();
    SaveRankPositions();
    return Error;
}

QString TRanking::Save(const QString& FileName)
{
    if (!FNoFileReason.isEmpty() || FileName == FUnreadFile) {
        // With no entries the flag is not touched, so the report is still due at the first save
        // that has some.
        if (FRecords.empty() || std::exchange(FUnsavedReported, true))
            return {};
        if (!FNoFileReason.isEmpty())
            return QStringLiteral("The new scores were not saved. %1").arg(FNoFileReason);
        return QStringLiteral("The new scores were not saved: the ranking file \"%1\" could not be read at start "
                              "and is left as it was.")
            .arg(QDir::toNativeSeparators(FileName));
    }
    std::vector<TRankRecord> Written;
    const TRankFileUpdate Update = UpdateRankFile(FileName, [&](const std::vector<TRankRecord>& OnDisk) {
        Written = MergedWith(OnDisk);
        return Written;
    });
    // Once the file is replaced it holds what was written, even where the
    // save has something to say: taken for another copy's, these entries
    // would be entered again at every save.
    if (Update.Replaced) {
        FRecords = Written;
        FLastOnDisk = std::move(Written);
    }
    // Without a replacement both lists are unchanged here, so the next save starts from the same
    // entries.
    return Update.Error;
}

void TRanking::KeepNoFile(const QString& Reason)
{
    FNoFileReason = Reason;
    FUnsavedReported = false;
}

std::vector<TRankRecord> TRanking::MergedWith(const std::vector<TRankRecord>& OnDisk) const
{
    // With 500 last known, 500 and 700 on disk and 500 and 600 here, only 700 is from another
    // copy, and the merge gives 700, 600, 500. An entry last seen on disk and trimmed here since
    // does not come back.
    std::vector<TRankRecord> FromOthers = EntriesNotIn(OnDisk, FLastOnDisk);
    if (FromOthers.empty())
        return FRecords;
    std::vector<TRankRecord> Merged = FRecords;
    for (TRankRecord& Record : FromOthers) {
        Record.PrevIndex = -1;
        Merged.push_back(std::move(Record));
    }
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
    // A negative Keep counts as 0; cast as it is, it would become a huge number and drop nothing.
    const std::size_t Kept = static_cast<std::size_t>(std::max(Keep, 0));
    if (FRecords.size() > Kept)
        FRecords.resize(Kept);
}

std::int32_t TRanking::TopScore() const { return FRecords.empty() ? 0 : FRecords.front().Score; }

TRanking::TStatusImage TRanking::StatusImage(int Position) const
{
    const std::int32_t PrevIndex = FRecords.at(static_cast<std::size_t>(Position)).PrevIndex;
    if (PrevIndex == -1)
        return siNew;
    // An entry last at 2 and now at 3 has moved down, as 2 < 3.
    return PrevIndex < Position ? siMovedDown : siSamePlace;
}

void TRanking::Sort() { SortByRank(FRecords); }
