#pragma once
// The scores a ranking file holds, in file order, as a test reads them.
#include <cstdint>
#include <vector>

#include <QString>

#include "mainwindow/RankFile.h"
#include "tests/support/FileBytes.h"

inline std::vector<std::int32_t> ScoresOnDisk(const QString& RankFile)
{
    std::vector<std::int32_t> Scores;
    for (const TRankRecord& Record : ReadRankText(ReadBytes(RankFile)))
        Scores.push_back(Record.Score);
    return Scores;
}
