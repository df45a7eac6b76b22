#pragma once
// The two formatters of the info window's figure lines: byte counts in a
// chosen unit with the user's digit grouping, and durations as h:mm:ss.
#include <QLocale>
#include <QString>
#include <cstdint>

enum TSizeUnit : std::uint8_t {
    suNumber = 0,
    suBytes = 1,
    suKilobytes = 2,
    // Any value above this one formats as megabytes too.
    suMegabytes = 3,
};

// Value in Unit, rounded half away from zero to the unit's precision:
// "#,##0", "#,##0 B", "#,##0 KB" (1024 bytes) or "#,##0.00 MB" (1024 * 1024
// bytes), with Locale's group and decimal separators. The caller picks the
// unit; there are no thresholds.
QString FormatByteSize(TSizeUnit Unit, std::int64_t Value, const QLocale& Locale = QLocale());

// "h:mm:ss", hours not limited to 24. Negative durations keep the sign on
// every part, as truncating division gives them.
QString FormatSeconds(std::int32_t Seconds);
