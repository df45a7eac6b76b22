// The Windows description algorithm, over version records and registries
// made up for each case.
#include <gtest/gtest.h>

#include <QSet>
#include <map>

#include "infowindow/WindowsVersion.h"

namespace {

// These two names must stay above DescriptionCases: the table is filled at startup through helpers
// that read them, and objects in one file are initialized in the order of their definition.
const QString ProductOptions = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions");
const QString Q246009 = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009");

// A registry held in memory. A value can be read just when its key is also listed in Keys, so a
// test has to fill both; an empty object acts as a registry with none of the keys.
class TFakeRegistry final : public TRegistryReader {
public:
    QSet<QString> Keys;
    std::map<std::pair<QString, QString>, QString> Values;

    bool KeyExists(const QString& Key) const override { return Keys.contains(Key); }
    std::optional<QString> ReadString(const QString& Key, const QString& Name) const override
    {
        const auto Found = Values.find({Key, Name});
        if (!Keys.contains(Key) || Found == Values.end())
            return std::nullopt;
        return Found->second;
    }

    // The hotfix key carries no values, so the "6a" text has to come from the key's existence
    // alone.
    static TFakeRegistry WithHotfix()
    {
        TFakeRegistry Registry;
        Registry.Keys.insert(Q246009);
        return Registry;
    }
    // Serves the basic records, whose product type is looked up here. A type of 254 characters is
    // accepted and, being unknown, names no edition; one of 255 gives the same text as a missing
    // key.
    static TFakeRegistry WithProductType(const QString& Type)
    {
        TFakeRegistry Registry;
        Registry.Keys.insert(ProductOptions);
        Registry.Values[{ProductOptions, QStringLiteral("ProductType")}] = Type;
        return Registry;
    }
};

// Builds a record that carries its own product type and suite bits. The suite bits pick the server
// edition: 0x0082 holds both 0x0080 and 0x0002 and gives Datacenter, so 0x0080 goes first. 0x0400
// alone gives Web Edition, but 0x0410 gives Standard.
TOSVersionRecord Extended(std::uint32_t Major, std::uint32_t Minor, std::uint32_t Build, std::uint32_t Platform,
                          const char* CSD, std::uint8_t ProductType, std::uint16_t Suite = 0)
{
    // The record keeps the suite before the product type, the reverse of the parameters, which put
    // the suite last so that it can be left out.
    return {Major, Minor, Build, Platform, QString::fromLatin1(CSD), true, Suite, ProductType};
}

// Builds a record marked as having no suite or product type, with zeros in their place. For
// platform 2 the edition then has to come from the registry.
TOSVersionRecord Basic(std::uint32_t Major, std::uint32_t Minor, std::uint32_t Build, std::uint32_t Platform,
                       const char* CSD)
{
    return {Major, Minor, Build, Platform, QString::fromLatin1(CSD), false, 0, 0};
}

struct TDescriptionCase {
    const char* What;
    // No value stands for a system that gave no version record, which must be described as
    // "Unknown".
    std::optional<TOSVersionRecord> Version;
    TFakeRegistry Registry;
    const char* Expected;
};

// Test names and failure messages show the case by its description, not its bytes.
void PrintTo(const TDescriptionCase& Case, std::ostream* Out) { *Out << Case.What; }

class DetailedOSVersion : public testing::TestWithParam<TDescriptionCase> {};

TEST_P(DetailedOSVersion, NamesTheSystem)
{
    // The text starts filled to show that the call replaces it, also when the answer is just
    // "Unknown".
    QString Text = QStringLiteral("left over");
    GetDetailedOSVersion(Text, GetParam().Version, GetParam().Registry);
    EXPECT_EQ(Text.toStdString(), GetParam().Expected);
}

// Spacing is part of the expected texts. Extended records put a blank on both sides of the service
// pack, so an empty one leaves two blanks before "(Build"; basic records put none before it,
// giving "4.0Service Pack 6". The build shown is the low 16 bits: 0x0A280A28 gives 0x0A28, which
// is 2600. The service pack is compared without case but printed as it came. Platform 1 texts name
// no build, and several end in a blank.
const TDescriptionCase DescriptionCases[] = {
    {"XP Professional SP2",
     Extended(5, 1, 2600, 2, "Service Pack 2", 1),
     {},
     "Microsoft Windows XP Professional Service Pack 2 (Build 2600)"},
    {"98 Second Edition", Basic(4, 10, 0x040A08AE, 1, " A "), {}, "Microsoft Windows 98 SE "},
    {"98 first edition", Basic(4, 10, 1998, 1, ""), {}, "Microsoft Windows 98 "},
    {"95 OSR2", Basic(4, 0, 1111, 1, " B"), {}, "Microsoft Windows 95 OSR2 "},
    {"95 OSR2.5", Basic(4, 0, 1212, 1, " C"), {}, "Microsoft Windows 95 OSR2 "},
    {"95 retail", Basic(4, 0, 950, 1, ""), {}, "Microsoft Windows 95 "},
    {"Millennium", Basic(4, 90, 3000, 1, " "), {}, "Microsoft Windows Millennium Edition"},
    {"an unknown 95-family version", Basic(4, 20, 0, 1, ""), {}, "Unknown"},
    {"Win32s", Basic(1, 30, 0, 0, ""), {}, "Microsoft Win32s"},
    {"an unknown platform", Extended(5, 1, 2600, 3, "", 1), {}, "Unknown"},
    {"no version record at all", std::nullopt, {}, "Unknown"},
    {"NT 4.0 SP6a with the hotfix key", Extended(4, 0, 1381, 2, "Service Pack 6", 1), TFakeRegistry::WithHotfix(),
     "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
    {"NT 4.0 SP6 without the hotfix key",
     Extended(4, 0, 1381, 2, "service pack 6", 1),
     {},
     "Microsoft Windows NT Workstation 4.0 service pack 6 (Build 1381)"},
    {"2000 Professional without a service pack",
     Extended(5, 0, 2195, 2, "", 1),
     {},
     "Microsoft Windows 2000 Professional  (Build 2195)"},
    {"a domain controller",
     Extended(5, 0, 2195, 2, "Service Pack 4", 2, 0x0002),
     {},
     "Microsoft Windows 2000 Service Pack 4 (Build 2195)"},
    {"6.1 with SP1",
     Extended(6, 1, 7601, 2, "Service Pack 1", 1),
     {},
     "Windows NT product family? Professional Service Pack 1 (Build 7601)"},
    {"XP Home", Extended(5, 1, 2600, 2, "", 1, 0x0200), {}, "Microsoft Windows XP Home Edition  (Build 2600)"},
    {"only the build's low 16 bits",
     Extended(5, 1, 0x0A280A28, 2, "", 1),
     {},
     "Microsoft Windows XP Professional  (Build 2600)"},
    {"Server 2003 Datacenter",
     Extended(5, 2, 3790, 2, "", 3, 0x0082),
     {},
     "Microsoft Windows .NET Server 2003 family, Datacenter Edition  (Build 3790)"},
    {"Server 2003 Enterprise",
     Extended(5, 2, 3790, 2, "", 3, 0x0002),
     {},
     "Microsoft Windows .NET Server 2003 family, Enterprise Edition  (Build 3790)"},
    {"Server 2003 Web",
     Extended(5, 2, 3790, 2, "", 3, 0x0400),
     {},
     "Microsoft Windows .NET Server 2003 family, Web Edition  (Build 3790)"},
    {"Server 2003 blade bit with others",
     Extended(5, 2, 3790, 2, "", 3, 0x0410),
     {},
     "Microsoft Windows .NET Server 2003 family, Standard Edition  (Build 3790)"},
    {"2000 Datacenter Server",
     Extended(5, 0, 2195, 2, "", 3, 0x0080),
     {},
     "Microsoft Windows 2000 Datacenter Server  (Build 2195)"},
    {"2000 Advanced Server",
     Extended(5, 0, 2195, 2, "", 3, 0x0002),
     {},
     "Microsoft Windows 2000 Advanced Server  (Build 2195)"},
    {"2000 Server", Extended(5, 0, 2195, 2, "", 3), {}, "Microsoft Windows 2000 Server  (Build 2195)"},
    {"NT 4.0 Server Enterprise",
     Extended(4, 0, 1381, 2, "Service Pack 5", 3, 0x0002),
     {},
     "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 5 (Build 1381)"},
    {"NT 4.0 Server",
     Extended(4, 0, 1381, 2, "Service Pack 5", 3),
     {},
     "Microsoft Windows NT Server 4.0 Service Pack 5 (Build 1381)"},
    {"basic record, WINNT in any case", Basic(4, 0, 1381, 2, "Service Pack 6"), TFakeRegistry::WithProductType("winnt"),
     "Microsoft Windows NT Workstation 4.0Service Pack 6 (Build 1381)"},
    {"basic record, LANMANNT", Basic(4, 0, 1381, 2, "Service Pack 3"), TFakeRegistry::WithProductType("LANMANNT"),
     "Microsoft Windows NT Server 4.0Service Pack 3 (Build 1381)"},
    {"basic record, SERVERNT", Basic(4, 0, 1381, 2, ""), TFakeRegistry::WithProductType("SERVERNT"),
     "Microsoft Windows NT Advanced Server 4.0 (Build 1381)"},
    {"basic record, another product type", Basic(3, 51, 1057, 2, ""), TFakeRegistry::WithProductType("TERMINAL"),
     "Microsoft Windows NT 3.51 (Build 1057)"},
    {"basic record, no product options key", Basic(4, 0, 1381, 2, "Service Pack 6"), {}, "Microsoft Windows NT "},
    {"basic record, product type too long for its buffer", Basic(4, 0, 1381, 2, ""),
     TFakeRegistry::WithProductType(QString(255, u'W')), "Microsoft Windows NT "},
    {"basic record, longest product type that fits", Basic(4, 0, 1381, 2, ""),
     TFakeRegistry::WithProductType(QString(254, u'W')), "Microsoft Windows NT 4.0 (Build 1381)"},
};

// The generator turns each description into a test name. Two descriptions that differ in
// punctuation alone would give the same name, which the test library refuses.
INSTANTIATE_TEST_SUITE_P(Cases, DetailedOSVersion, testing::ValuesIn(DescriptionCases),
                         [](const testing::TestParamInfo<TDescriptionCase>& Info) {
                             std::string Name;
                             // Test names may hold letters, digits and underscores, so "95 OSR2.5"
                             // becomes "95_OSR2_5". The cast matters because isalnum is undefined
                             // for negative char values.
                             for (const char* C = Info.param.What; *C; ++C)
                                 Name += std::isalnum(static_cast<unsigned char>(*C)) ? *C : '_';
                             return Name;
                         });

TEST(SimpleOSVersion, NamesPlatformVersionWholeBuildAndServicePack)
{
    QString Text;
    // Here the build is shown whole: 0x040A08AE is 67766446, where the detailed text would take
    // 0x08AE, or 2222. The upper half repeats the version, 4 and 10.
    GetSimpleOSVersion(Text, Basic(4, 10, 0x040A08AE, 1, " A "));
    EXPECT_EQ(Text.toStdString(), "Windows 95 Version 4.10 (Build 67766446 :  A )");
    // A default record must have zeros and an empty service pack, and platform 0 still has a name.
    GetSimpleOSVersion(Text, TOSVersionRecord{});
    EXPECT_EQ(Text.toStdString(), "Windows 3.1 Version 0.0 (Build 0 : )");
    // Platform 9 has no name, so the text begins with the blank that follows it. The service
    // pack's "%1 %2" must come through unchanged, which filling in the parts one after another
    // could spoil.
    GetSimpleOSVersion(Text, Basic(5, 1, 2600, 9, "%1 %2"));
    EXPECT_EQ(Text.toStdString(), " Version 5.1 (Build 2600 : %1 %2)");
}

TEST(PlatformName, KnownAndUnknownPlatforms)
{
    EXPECT_EQ(GetPlatformName(0).toStdString(), "Windows 3.1");
    EXPECT_EQ(GetPlatformName(1).toStdString(), "Windows 95");
    EXPECT_EQ(GetPlatformName(2).toStdString(), "Windows NT");
    EXPECT_TRUE(GetPlatformName(3).isEmpty());
    // The largest 32-bit number must count as unknown too, not as a negative index.
    EXPECT_TRUE(GetPlatformName(0xFFFFFFFFu).isEmpty());
}

} // namespace
