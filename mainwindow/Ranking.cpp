#include "Ranking.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "RankDate.h"
#include "RankFile.h"

QString TRanking::Load(const QString& FileName)
{
    const QString Error = ReadRankFile(FileName, FRecords);
    FLoadFailed = !Error.isEmpty();
    Sort();
    SaveRankPositions();
    return Error;
}

QString TRanking::Save(const QString& FileName) const
{
    if (!FLoadFailed)
        return WriteRankFile(FileName, FRecords);
    if (FRecords.empty())
        return {};
    return QStringLiteral("The new scores were not saved: the ranking file \"%1\" could not be read at start "
                          "and is left as it was.")
        .arg(QDir::toNativeSeparators(FileName));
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
    return PrevIndex < Position ? siMovedDown : siSamePlace;
}

void TRanking::Sort()
{
    // Stable, so entries equal in score and date keep their order and a new
    // entry stays below its equals.
    std::stable_sort(FRecords.begin(), FRecords.end(),
                     [](const TRankRecord& A, const TRankRecord& B) { return CompareRank(A, B) < 0; });
}
