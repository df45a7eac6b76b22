#pragma once
// The two small value types the grid speaks in: a pixel rectangle whose
// Right and Bottom lie just outside it, and a pixel point. They become Qt's
// only at the drawing call.
#include <cstdint>

class QRect;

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

inline bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The least rectangle holding both; an empty one adds nothing.
inline TRect UnionRect(const TRect& A, const TRect& B)
{
    if (IsEmptyRect(A))
        return B;
    if (IsEmptyRect(B))
        return A;
    return {A.Left < B.Left ? A.Left : B.Left, A.Top < B.Top ? A.Top : B.Top, A.Right > B.Right ? A.Right : B.Right,
            A.Bottom > B.Bottom ? A.Bottom : B.Bottom};
}

// The same pixels as Qt's rectangle, which holds a width and a height.
QRect ToQRect(const TRect& R);
