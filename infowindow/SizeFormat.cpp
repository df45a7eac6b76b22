#include "infowindow/SizeFormat.h"

#include <cmath>

namespace {

struct TUnitFormat {
    double Divisor;
    int Decimals;
    const char* Suffix;
};

TUnitFormat FormatOf(TSizeUnit Unit)
{
    switch (Unit) {
    case suNumber: return {1.0, 0, ""};
    case suBytes: return {1.0, 0, " B"};
    case suKilobytes: return {1024.0, 0, " KB"};
    default: return {1024.0 * 1024.0, 2, " MB"};
    }
}

// std::round rounds halves away from zero, as the figure lines want; the
// locale's own conversion is left only the printing of an already rounded
// number.
double RoundToDecimals(double Value, int Decimals)
{
    const double Scale = std::pow(10.0, Decimals);
    // Adding zero turns a rounded -0 into 0, which prints without a sign.
    return std::round(Value * Scale) / Scale + 0.0;
}

} // namespace

QString FormatByteSize(TSizeUnit Unit, std::int64_t Value, const QLocale& Locale)
{
    const TUnitFormat Format = FormatOf(Unit);
    QLocale Grouping = Locale;
    // The C locale leaves group separators out by default; these lines always show them.
    Grouping.setNumberOptions(Locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const double Scaled = RoundToDecimals(static_cast<double>(Value) / Format.Divisor, Format.Decimals);
    return Grouping.toString(Scaled, 'f', Format.Decimals) + QLatin1String(Format.Suffix);
}

QString FormatSeconds(std::int32_t Seconds)
{
    const std::int32_t S = Seconds % 60;
    const std::int32_t M = (Seconds - S) / 60;
    return QString::asprintf("%d:%2.2d:%2.2d", M / 60, M % 60, S);
}
