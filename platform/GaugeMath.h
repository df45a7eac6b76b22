#pragma once
// The percentage a time gauge shows for a progress within Min..Max, clamped,
// truncated toward zero. Shared by the gauge widget and by the engine, which
// uses it to tell whether a frame would look any different from the last.
#include <cstdint>

constexpr int GaugePercent(std::int32_t Progress, std::int32_t Min, std::int32_t Max)
{
    if (Max <= Min)
        return 0;
    const std::int64_t Clamped = Progress < Min ? Min : (Progress > Max ? Max : Progress);
    return static_cast<int>((Clamped - Min) * 100 / (static_cast<std::int64_t>(Max) - Min));
}
