/*
 * Unpacks a colour from its low byte up: 0x000080 gives red 128.
 */
#include "boardview/TColor.h"

#include <QColor>

QColor ToQColor(TColor Color)
{
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}
