#pragma once
// One entry of the ranking, and the order the ranking keeps its entries in.
#include <cstdint>
#include <vector>

#include <QByteArray>

// The longest date text an entry keeps; longer texts are cut to it.
constexpr qsizetype MaxRankDateLength = 255;

// Text cut to at most MaxRankDateLength bytes without splitting a UTF-8
// character: the cut moves back to the start of a character it would halve.
// Shorter texts, and ASCII texts of any length cut at the limit, come back
// byte for byte.
QByteArray CutDateText(const QByteArray& Text);

struct TRankRecord {
    std::int32_t Score = 0;
    std::int32_t Level = 0;
    // The date text as the ranking file holds it: 8-bit text (UTF-8 here),
    // kept as bytes so that whatever a file holds is written back unchanged.
    // At most MaxRankDateLength bytes.
    QByteArray Date;
    // The entry's position at the last snapshot; -1 for an entry added since.
    std::int32_t PrevIndex = -1;
};

// Negative if Item1 ranks before Item2, positive if after, 0 if equal in
// score and date. The higher score ranks first; equal scores go by date text,
// compared byte by byte as unsigned values, a text ranking before any longer
// text it begins. Our own date format puts the older entry first, and a new
// score that only equals an existing one below it. The level plays no part.
int CompareRank(const TRankRecord& Item1, const TRankRecord& Item2);

// Sorts entries by CompareRank. Stable, so entries equal in score and date
// keep their order and a new entry stays below its equals.
void SortByRank(std::vector<TRankRecord>& Records);
