/*
 * Formats fixed moments with FormatRankDate under several locales and compares the whole text. The
 * cases feed one parameterized test and pin a fixed order, year first and seconds last, in which
 * only the separators come from the locale; the date's separator also joins the date to the time.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "mainwindow/RankDate.h"

namespace {

struct TDateCase {
    const char* Name;
    const char* Locale;
    QDateTime Moment;
    const char* Text;
};

// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const TDateCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankDateFormat : public testing::TestWithParam<TDateCase> {};

TEST_P(RankDateFormat, UsesTheLocaleSeparators)
{
    EXPECT_EQ(FormatRankDate(GetParam().Moment, QLocale(QString::fromLatin1(GetParam().Locale))).toStdString(),
              GetParam().Text);
}

// Its single-digit fields make the cases that use it check the zero padding too: 5 January becomes
// 01 and 05.
const QDateTime Morning(QDate(2024, 1, 5), QTime(9, 3, 7));

const TDateCase DateCases[] = {
    // The C locale's short date has only blanks between its fields.
    {"C", "C", Morning, "2024/01/05/09:03:07"},
    {"CLastSecondOfTheYear", "C", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "2023/12/31/23:59:59"},
    {"CYearBelow1000", "C", QDateTime(QDate(987, 6, 5), QTime(0, 0, 0)), "0987/06/05/00:00:00"},
    {"UnitedStates", "en_US", Morning, "2024/01/05/09:03:07"},
    {"German", "de_DE", Morning, "2024.01.05.09:03:07"},
    {"FinnishDottedTime", "fi_FI", Morning, "2024.01.05.09.03.07"},
    {"Swedish", "sv_SE", Morning, "2024-01-05-09:03:07"},
    {"HungarianDotAndBlank", "hu_HU", Morning, "2024.01.05.09:03:07"},
    // Arabic dates carry invisible right-to-left marks beside the slash.
    {"ArabicDirectionMarks", "ar_EG", Morning, "2024/01/05/09:03:07"},
};

INSTANTIATE_TEST_SUITE_P(Locales, RankDateFormat, testing::ValuesIn(DateCases),
                         [](const testing::TestParamInfo<TDateCase>& Info) { return std::string(Info.param.Name); });

} // namespace
