// The byte-count and duration formatters, with fixed locales.
#include <gtest/gtest.h>

#include <limits>

#include "infowindow/SizeFormat.h"

namespace {

// Rows of input and exact expected text are run through FormatByteSize and FormatSeconds. The
// locales are fixed so that results do not depend on the machine's settings, and each row of the
// byte table is checked in both.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

struct TByteSizeCase {
    TSizeUnit Unit;
    std::int64_t Value;
    const char* English;
    const char* German;
};

// 1536 bytes are 1.5 KB and give 2; 2560 are 2.5 and give 3, where rounding to even would give 2.
// 131072 bytes are 0.125 MB and give 0.13. The largest value is expected one higher, ending in
// 808, as happens when it passes through a double.
const TByteSizeCase ByteSizeCases[] = {
    {suKilobytes, 536346624, "523,776 KB", "523.776 KB"},
    {suNumber, 0, "0", "0"},
    {suMegabytes, 1572864, "1.50 MB", "1,50 MB"},
    {suNumber, 1234567, "1,234,567", "1.234.567"},
    {suBytes, 1023, "1,023 B", "1.023 B"},
    // Halves round away from zero.
    {suKilobytes, 1536, "2 KB", "2 KB"},
    {suKilobytes, 2560, "3 KB", "3 KB"},
    {suKilobytes, 1535, "1 KB", "1 KB"},
    {suKilobytes, -1536, "-2 KB", "-2 KB"},
    {suMegabytes, 131072, "0.13 MB", "0,13 MB"},
    {suMegabytes, 393216, "0.38 MB", "0,38 MB"},
    // A negative figure that rounds to zero shows no sign.
    {suKilobytes, -100, "0 KB", "0 KB"},
    // Units above megabytes behave as megabytes.
    {TSizeUnit(7), 1572864, "1.50 MB", "1,50 MB"},
    {suKilobytes, std::int64_t(1) << 47, "137,438,953,472 KB", "137.438.953.472 KB"},
    {suNumber, std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,808", "9.223.372.036.854.775.808"},
};

TEST(FormatByteSize, UnitsRoundingAndSeparators)
{
    for (const TByteSizeCase& Case : ByteSizeCases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(Case.Unit) << ", value " << Case.Value);
        EXPECT_EQ(FormatByteSize(Case.Unit, Case.Value, English).toStdString(), Case.English);
        EXPECT_EQ(FormatByteSize(Case.Unit, Case.Value, German).toStdString(), Case.German);
    }
}

TEST(FormatByteSize, GroupsDigitsEvenInTheCLocale)
{
    // Qt's C locale leaves out group separators by default, so the formatter has to ask for them.
    EXPECT_EQ(FormatByteSize(suKilobytes, 536346624, QLocale::c()).toStdString(), "523,776 KB");
}

TEST(FormatSeconds, HoursMinutesSeconds)
{
    // Hours do not roll over into days: 90061 is 25 * 3600 + 60 + 1. The smallest value has no
    // positive counterpart in 32 bits, so it cannot simply be negated first.
    const std::pair<std::int32_t, const char*> Cases[] = {
        {0, "0:00:00"},
        {3725, "1:02:05"},
        {90061, "25:01:01"},
        {59, "0:00:59"},
        {60, "0:01:00"},
        {3599, "0:59:59"},
        {std::numeric_limits<std::int32_t>::max(), "596523:14:07"},
        // Truncating division: every part keeps the sign.
        {-3725, "-1:-02:-05"},
        {std::numeric_limits<std::int32_t>::min(), "-596523:-14:-08"},
    };
    for (const auto& [Seconds, Expected] : Cases)
        EXPECT_EQ(FormatSeconds(Seconds).toStdString(), Expected) << Seconds;
}

} // namespace
