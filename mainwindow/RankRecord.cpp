#include "RankRecord.h"

#include <algorithm>

int CompareRank(const TRankRecord& Item1, const TRankRecord& Item2)
{
    if (Item1.Score != Item2.Score)
        return Item1.Score > Item2.Score ? -1 : 1;
    const qsizetype Common = std::min(Item1.Date.size(), Item2.Date.size());
    for (qsizetype I = 0; I < Common; ++I) {
        const int Byte1 = static_cast<unsigned char>(Item1.Date[I]);
        const int Byte2 = static_cast<unsigned char>(Item2.Date[I]);
        if (Byte1 != Byte2)
            return Byte1 - Byte2;
    }
    // Dates are at most MaxRankDateLength bytes, so the difference fits.
    return static_cast<int>(Item1.Date.size() - Item2.Date.size());
}

void SortByRank(std::vector<TRankRecord>& Records)
{
    std::stable_sort(Records.begin(), Records.end(),
                     [](const TRankRecord& A, const TRankRecord& B) { return CompareRank(A, B) < 0; });
}
