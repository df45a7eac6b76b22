#pragma once
// Colours as the game stores them: 0x00BBGGRR, blue in the high byte, red in
// the low one. They become QColor only at the drawing call.
#include <cstdint>

class QColor;

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clBlue = 0xFF0000;

QColor ToQColor(TColor Color);
