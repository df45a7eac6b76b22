#include "platform/widgets/FontStandIns.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>
#include <map>

#include "platform/widgets/ApplicationTitle.h"

namespace {

struct TLayoutFont {
    const char* Family;
    // Tried in order when the family itself is missing; the first one is the
    // stand-in chosen for its matching widths.
    QStringList StandIns;
    const char* Package;
    // The last resort among the stand-ins and the stretch that brings it to
    // the family's widths; none when the stand-ins already match.
    const char* Narrowed = nullptr;
    int NarrowedStretch = QFont::Unstretched;
};

// Where URW Gothic is missing too, Liberation Sans narrowed to 90 % has
// its widths (within two pixels on the longest caption), so every caption
// keeps to its box; the wider DejaVu Sans would run into its neighbours.
const TLayoutFont LayoutFonts[] = {
    {"Century Gothic",
     {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L"), QStringLiteral("Liberation Sans")},
     "fonts-urw-base35",
     "Liberation Sans",
     90},
    {"Arial", {QStringLiteral("Liberation Sans")}, "fonts-liberation2"},
    {"Tahoma", {QStringLiteral("DejaVu Sans")}, "fonts-dejavu-core"},
    {"IPAGothic", {}, "fonts-ipafont-gothic"},
};

} // namespace

void RegisterFontSubstitutes()
{
    for (const TLayoutFont& Font : LayoutFonts)
        if (!Font.StandIns.isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(Font.Family), Font.StandIns);
}

namespace {

using TInstalledTest = std::function<bool(const QString&)>;

// One listing of the installed families rather than a question per family:
// asking for a family by name has fontconfig resolve it as an alias first, a
// match against every font. A family that several foundries make is listed
// once for each, as "URW Gothic [urw]".
TInstalledTest InstalledFamilies()
{
    QStringList Families;
    for (const QString& Listed : QFontDatabase::families())
        Families << Listed.section(QStringLiteral(" ["), 0, 0);
    return [Families](const QString& Family) { return Families.contains(Family, Qt::CaseInsensitive); };
}

// Whether the family comes out as its last resort: the first of the family
// and its stand-ins that is installed, as the font database tries them. The
// same at every size and weight, and the fonts installed stay as they were
// while the program runs, so worked out once; the layouts ask for every
// caption.
bool ComesOutAsNarrowed(const TLayoutFont& Entry)
{
    static std::map<const TLayoutFont*, bool> Known;
    const auto [Place, IsNew] = Known.try_emplace(&Entry, false);
    if (IsNew) {
        const TInstalledTest Installed = InstalledFamilies();
        QStringList Tried{QString::fromLatin1(Entry.Family)};
        Tried << Entry.StandIns;
        const auto First = std::find_if(Tried.cbegin(), Tried.cend(), Installed);
        Place->second = First != Tried.cend() && *First == QLatin1String(Entry.Narrowed);
    }
    return Place->second;
}

} // namespace

int LayoutFontStretch(const QFont& Font)
{
    for (const TLayoutFont& Entry : LayoutFonts)
        if (Entry.Narrowed && Font.family() == QLatin1String(Entry.Family) && ComesOutAsNarrowed(Entry))
            return Entry.NarrowedStretch;
    return QFont::Unstretched;
}

QStringList MissingFontNotes(const std::function<bool(const QString&)>& Installed)
{
    QStringList Notes;
    for (const TLayoutFont& Font : LayoutFonts) {
        const QString Family = QString::fromLatin1(Font.Family);
        const QString Meant = Font.StandIns.isEmpty() ? Family : Font.StandIns.front();
        if (Installed(Family) || Installed(Meant))
            continue;
        const QString StandIn = Meant == Family ? QString() : QStringLiteral(" (stand-in \"%1\")").arg(Meant);
        Notes << QStringLiteral("%1: missing font \"%2\"%3 used by the windows' layouts; install the Debian "
                                "package %4. Another font is used meanwhile.")
                     .arg(ApplicationTitle(), Family, StandIn, QString::fromLatin1(Font.Package));
    }
    return Notes;
}

QStringList MissingFontNotes() { return MissingFontNotes(InstalledFamilies()); }
