#pragma once
// 32-bit signed arithmetic that wraps on overflow, computed in unsigned
// arithmetic so it is well defined. For the values the game leaves unchecked:
// the score, the clock, the level, chain and collected counts, and the
// grid's pixel sums.
#include <cstdint>

inline std::int32_t WrapAdd(std::int32_t A, std::int32_t B)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

inline std::int32_t WrapSub(std::int32_t A, std::uint32_t B)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) - B);
}

inline std::int32_t WrapMul(std::int32_t A, std::int32_t B)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) * static_cast<std::uint32_t>(B));
}
