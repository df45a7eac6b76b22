#include "RankRecord.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char Byte) { return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80; }

// The longest UTF-8 sequence: a lead byte and three continuation bytes.
constexpr qsizetype LongestContinuation = 3;

} // namespace

QByteArray CutDateText(const QByteArray& Text)
{
    if (Text.size() <= MaxRankDateLength)
        return Text;
    qsizetype Cut = MaxRankDateLength;
    // The first byte left out continues a character: leave out its start too.
    for (qsizetype Back = 0; Back < LongestContinuation && Cut > 0 && IsContinuationByte(Text[Cut]); ++Back)
        --Cut;
    if (IsContinuationByte(Text[Cut]))
        Cut = MaxRankDateLength; // not UTF-8 after all: plain bytes, cut at the limit
    return Text.left(Cut);
}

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
