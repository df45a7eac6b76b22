#pragma once
// The percentage a time gauge shows for a progress within Min..Max, clamped,
// truncated toward zero: the gauge widget's rule, and the frame keys' too
// (boardview/FrameKeys.h), which must know when the gauge next shows
// something else.
#include <cstdint>

constexpr int GaugePercent(std::int32_t Progress, std::int32_t Min, std::int32_t Max)
{
    if (Max <= Min)
        return 0;
    const std::int64_t Clamped = Progress < Min ? Min : (Progress > Max ? Max : Progress);
    return static_cast<int>((Clamped - Min) * 100 / (static_cast<std::int64_t>(Max) - Min));
}

// The least progress at which the gauge still shows Percent (0..100): the
// inverse of the truncation above, Min + ceil(Percent * (Max - Min) / 100).
constexpr std::int64_t GaugeLeastProgress(int Percent, std::int32_t Min, std::int32_t Max)
{
    if (Max <= Min)
        return Min;
    const std::int64_t Range = static_cast<std::int64_t>(Max) - Min;
    return Min + (Percent * Range + 99) / 100;
}
