#include "mainwindow/RankDate.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The first mark that stands after a field of a date or time format: quoted
// literal text, blanks and invisible direction marks (as in "d\u200F/M") are
// not separators.
QString FieldSeparator(const QString& Format, QChar Fallback)
{
    bool AfterField = false;
    for (qsizetype I = 0; I < Format.size(); ++I) {
        const QChar C = Format[I];
        if (C == QLatin1Char('\'')) {
            I = Format.indexOf(QLatin1Char('\''), I + 1);
            if (I < 0)
                break;
        } else if (C.isLetter()) {
            AfterField = true;
        } else if (AfterField && !C.isSpace() && C.category() != QChar::Other_Format) {
            return QString(C);
        }
    }
    return QString(Fallback);
}

QString TwoDigits(int Value) { return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0')); }

} // namespace

QString FormatRankDate(const QDateTime& Now, const QLocale& Locale)
{
    const QString DateSeparator = FieldSeparator(Locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QString TimeSeparator = FieldSeparator(Locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QDate Day = Now.date();
    const QTime Time = Now.time();
    // One multi-argument arg() call, so a separator is never read as a place marker.
    return QStringLiteral("%1%2%3%2%4%2%5%6%7%6%8")
        .arg(QStringLiteral("%1").arg(Day.year(), 4, 10, QLatin1Char('0')), DateSeparator, TwoDigits(Day.month()),
             TwoDigits(Day.day()), TwoDigits(Time.hour()), TimeSeparator, TwoDigits(Time.minute()),
             TwoDigits(Time.second()));
}
