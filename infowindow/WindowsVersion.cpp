/*
 * Turns a Windows version record into display text, in a detailed and a simple form.
 * GetDetailedOSVersion branches on the platform id and, for the NT family, joins product name,
 * edition, and service pack with build number, in that order. The edition comes from the record
 * itself when it has the extended fields, and otherwise from the registry reader the caller
 * supplies. GetSimpleOSVersion needs no registry: it puts the record's fields into one fixed
 * pattern, with the platform's name from GetPlatformName.
 */
#include "infowindow/WindowsVersion.h"

namespace {

constexpr std::uint32_t PlatformWin32s = 0;
constexpr std::uint32_t PlatformWindows95 = 1;
constexpr std::uint32_t PlatformNT = 2;

constexpr std::uint8_t ProductWorkstation = 1;
constexpr std::uint8_t ProductServer = 3;

// Single bits of SuiteMask, several of which may be set at once.
constexpr std::uint16_t SuiteEnterprise = 0x0002;
constexpr std::uint16_t SuiteDatacenter = 0x0080;
constexpr std::uint16_t SuitePersonal = 0x0200;
constexpr std::uint16_t SuiteBlade = 0x0400;

const QString ProductOptionsKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions");
// Present when NT 4.0's Service Pack 6a fix is installed over Service Pack 6.
const QString ServicePack6aKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009");
// The buffer the product type is read into, terminating zero included.
constexpr qsizetype ProductTypeBufferSize = 255;

bool IsVersion(const TOSVersionRecord& V, std::uint32_t Major, std::uint32_t Minor)
{
    return V.MajorVersion == Major && V.MinorVersion == Minor;
}

// A text shorter than two characters gives the null character, which matches none of the revision
// letters, so the callers need no length test.
QChar SecondCharacter(const QString& Text) { return Text.size() >= 2 ? Text.at(1) : QChar(); }

QString Windows95FamilyName(const TOSVersionRecord& V)
{
    if (IsVersion(V, 4, 0)) {
        // The letter is expected in second place, after a blank: " B" or " C" adds OSR2, anything
        // else adds nothing.
        const QChar Revision = SecondCharacter(V.CSDVersion);
        return QStringLiteral("Microsoft Windows 95 ") +
               (Revision == u'C' || Revision == u'B' ? QStringLiteral("OSR2 ") : QString());
    }
    if (IsVersion(V, 4, 10))
        return QStringLiteral("Microsoft Windows 98 ") +
               (SecondCharacter(V.CSDVersion) == u'A' ? QStringLiteral("SE ") : QString());
    if (IsVersion(V, 4, 90))
        return QStringLiteral("Microsoft Windows Millennium Edition");
    return QStringLiteral("Unknown");
}

QString NTProductName(const TOSVersionRecord& V)
{
    if (IsVersion(V, 5, 2))
        return QStringLiteral("Microsoft Windows .NET Server 2003 family, ");
    if (IsVersion(V, 5, 1))
        return QStringLiteral("Microsoft Windows XP ");
    if (IsVersion(V, 5, 0))
        return QStringLiteral("Microsoft Windows 2000 ");
    // Catches every major version up to 4, so 3.51 is named here too. What remains, such as 5.3 or
    // 6.0, gets the questioning text below.
    if (V.MajorVersion <= 4)
        return QStringLiteral("Microsoft Windows NT ");
    return QStringLiteral("Windows NT product family? ");
}

QString ServerEdition(const TOSVersionRecord& V)
{
    const auto Has = [&V](std::uint16_t Bit) { return (V.SuiteMask & Bit) != 0; };
    if (IsVersion(V, 5, 2)) {
        // The order matters when both bits are set: a mask of 0x0082 has to read as Datacenter, so
        // that bit is tested before Enterprise.
        if (Has(SuiteDatacenter))
            return QStringLiteral("Datacenter Edition ");
        if (Has(SuiteEnterprise))
            return QStringLiteral("Enterprise Edition ");
        // Compares the whole mask, not one bit: 0x0400 alone is the Web Edition, while 0x0410
        // falls through to Standard.
        if (V.SuiteMask == SuiteBlade)
            return QStringLiteral("Web Edition ");
        return QStringLiteral("Standard Edition ");
    }
    if (IsVersion(V, 5, 0)) {
        if (Has(SuiteDatacenter))
            return QStringLiteral("Datacenter Server ");
        if (Has(SuiteEnterprise))
            return QStringLiteral("Advanced Server ");
        return QStringLiteral("Server ");
    }
    return Has(SuiteEnterprise) ? QStringLiteral("Server 4.0, Enterprise Edition ") : QStringLiteral("Server 4.0 ");
}

QString EditionFromExtendedRecord(const TOSVersionRecord& V)
{
    if (V.ProductType == ProductWorkstation) {
        // Version 4 is settled before the suite mask is looked at, so the Home and Professional
        // names are left to other major versions.
        if (V.MajorVersion == 4)
            return QStringLiteral("Workstation 4.0 ");
        return (V.SuiteMask & SuitePersonal) ? QStringLiteral("Home Edition ") : QStringLiteral("Professional ");
    }
    if (V.ProductType == ProductServer)
        return ServerEdition(V);
    // Any other product type adds no edition; the caller still appends the service pack and build.
    return {};
}

// The edition as the registry's product options name it, followed by the
// version; nothing when the product type cannot be read.
std::optional<QString> EditionFromRegistry(const TOSVersionRecord& V, const TRegistryReader& Registry)
{
    const std::optional<QString> ProductType = Registry.ReadString(ProductOptionsKey, QStringLiteral("ProductType"));
    // The length is counted in bytes of the local encoding, plus one for the closing zero: 254
    // bytes still fit, 255 count as unreadable.
    if (!ProductType || ProductType->toLocal8Bit().size() + 1 > ProductTypeBufferSize)
        return std::nullopt;
    // Stays empty for a product type not listed below, so the result is then just the version,
    // such as "4.0".
    QString Edition;
    if (ProductType->compare(QLatin1String("WINNT"), Qt::CaseInsensitive) == 0)
        Edition = QStringLiteral("Workstation ");
    else if (ProductType->compare(QLatin1String("LANMANNT"), Qt::CaseInsensitive) == 0)
        Edition = QStringLiteral("Server ");
    else if (ProductType->compare(QLatin1String("SERVERNT"), Qt::CaseInsensitive) == 0)
        Edition = QStringLiteral("Advanced Server ");
    return Edition + QString::asprintf("%u.%u", V.MajorVersion, V.MinorVersion);
}

QString ServicePackAndBuild(const TOSVersionRecord& V, const TRegistryReader& Registry)
{
    // Only the low 16 bits are the build here: 0x00010565 is cut to 0x0565 and shown as 1381.
    const unsigned Build = V.BuildNumber & 0xFFFFu;
    // Service Packs 6 and 6a give the same text in the record, so the registry key has to tell
    // them apart. It is asked for last, only once version and text match.
    if (V.MajorVersion == 4 && V.CSDVersion.compare(QLatin1String("Service Pack 6"), Qt::CaseInsensitive) == 0 &&
        Registry.KeyExists(ServicePack6aKey))
        return QString::asprintf("Service Pack 6a (Build %u)", Build);
    // Without a service pack the text begins with the blank before the bracket.
    return V.CSDVersion + QString::asprintf(" (Build %u)", Build);
}

} // namespace

void GetDetailedOSVersion(QString& Text, const std::optional<TOSVersionRecord>& Version,
                          const TRegistryReader& Registry)
{
    // Set before any test, so that a missing record or an unlisted platform id returns this and
    // not the caller's earlier text.
    Text = QStringLiteral("Unknown");
    if (!Version)
        return;
    const TOSVersionRecord& V = *Version;
    if (V.PlatformId == PlatformWin32s) {
        Text = QStringLiteral("Microsoft Win32s");
        return;
    }
    if (V.PlatformId == PlatformWindows95) {
        Text = Windows95FamilyName(V);
        return;
    }
    if (V.PlatformId != PlatformNT)
        return;
    Text = NTProductName(V);
    if (V.HasExtendedFields) {
        Text += EditionFromExtendedRecord(V);
    } else {
        const std::optional<QString> Edition = EditionFromRegistry(V, Registry);
        // Without an edition the text ends after the product name; service pack and build are left
        // out as well.
        if (!Edition)
            return;
        Text += *Edition;
    }
    Text += ServicePackAndBuild(V, Registry);
}

void GetSimpleOSVersion(QString& Text, const TOSVersionRecord& Version)
{
    // One multi-argument arg(), so that a "%1" inside the service-pack text stays literal.
    Text = QStringLiteral("%1 Version %2.%3 (Build %4 : %5)")
               .arg(GetPlatformName(Version.PlatformId), QString::number(Version.MajorVersion),
                    QString::number(Version.MinorVersion), QString::number(Version.BuildNumber), Version.CSDVersion);
}

QString GetPlatformName(std::uint32_t PlatformId)
{
    switch (PlatformId) {
    case PlatformWin32s: return QStringLiteral("Windows 3.1");
    case PlatformWindows95: return QStringLiteral("Windows 95");
    case PlatformNT: return QStringLiteral("Windows NT");
    // An unlisted id gives an empty name, so the simple text then starts with " Version".
    default: return {};
    }
}
