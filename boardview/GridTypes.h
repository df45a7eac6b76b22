#pragma once
// The two small value types the grid speaks in: a pixel rectangle whose
// Right and Bottom lie just outside it, and a pixel point.
#include <cstdint>

struct TRect {
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Right;
    std::int32_t Bottom;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    std::int32_t X;
    std::int32_t Y;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Moves the rectangle by (DX, DY): steps of a few pixels on rectangles that
// lie inside an image, where plain arithmetic cannot overflow.
inline TRect OffsetRect(const TRect& R, std::int32_t DX, std::int32_t DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}
