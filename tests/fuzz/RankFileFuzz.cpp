// Whatever a ranking file holds: reading it never crashes, keeps every date
// within its bound, and what we write of the entries reads back as the same
// entries.
#include <cstdint>
#include <cstdlib>

#include "RankFile.h"

namespace {

bool SameEntries(const std::vector<TRankRecord>& A, const std::vector<TRankRecord>& B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (A[I].Score != B[I].Score || A[I].Level != B[I].Level || A[I].Date != B[I].Date)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size > static_cast<std::size_t>(MaxRankFileSize))
        return -1; // never read: refused by its size
    const std::vector<TRankRecord> Records = ReadRankText(QByteArrayView(Data, static_cast<qsizetype>(Size)));
    for (const TRankRecord& Record : Records)
        if (Record.Date.size() > MaxRankDateLength)
            std::abort();
    if (!SameEntries(ReadRankText(WriteRankText(Records)), Records))
        std::abort();
    return 0;
}
