#pragma once
// The date text of a new ranking entry.
#include <QString>

class QDateTime;
class QLocale;

// "yyyy/mm/dd/hh:nn:ss": four-digit year, then two-digit month, day, hour
// (00 to 23), minute and second, with every "/" replaced by the locale's date
// separator and every ":" by its time separator. The separators are read from
// the locale's short date and time formats; a locale whose short format has
// none ("d MMM yyyy") keeps "/" or ":".
QString FormatRankDate(const QDateTime& Now, const QLocale& Locale);
