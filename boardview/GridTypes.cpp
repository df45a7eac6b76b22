/*
 * Converts edges to Qt's sizes: Left 2, Right 5 gives width 3.
 */
#include "boardview/GridTypes.h"

#include <QRect>

QRect ToQRect(const TRect& R) { return {R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top}; }
