// The Linux system description and its fallbacks.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "infowindow/SystemInfo.h"

namespace {

std::string Text(const std::optional<QString>& Value) { return Value ? Value->toStdString() : "<none>"; }

TEST(DistributionName, ReadsOsReleaseValues)
{
    // Each pair is an os-release text and the name expected from it. PRETTY_NAME comes first; when
    // it is missing or empty, NAME is used, with VERSION after a blank if there is one, as in
    // "Fedora Linux 39 (Workstation Edition)". ID and VERSION_ID alone give no name.
    const std::pair<QByteArray, const char*> Cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single Quoted $HOME'\n", "Single Quoted $HOME"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$5 \\\\ done\"\n", "Say \"hi\" $5 \\ done"},
        {"PRETTY_NAME=Unquoted\n", "Unquoted"},
        {"# PRETTY_NAME=\"commented out\"\nNAME=Fedora Linux\nVERSION=\"39 (Workstation Edition)\"\n",
         "Fedora Linux 39 (Workstation Edition)"},
        {"PRETTY_NAME=\"\"\nNAME=Alpine Linux\n", "Alpine Linux"},
        {"PRETTY_NAME=\"first\"\nPRETTY_NAME=\"last one wins\"\n", "last one wins"},
        {"ID=debian\nVERSION_ID=12\n", "<none>"},
        {"", "<none>"},
    };
    for (const auto& [OsRelease, Expected] : Cases)
        EXPECT_EQ(Text(DistributionName(OsRelease)), Expected) << OsRelease.toStdString();
}

TEST(DescribeSystem, FallsBackToPlainerTexts)
{
    const TKernelName Kernel{"Linux", "6.1.0-18-amd64", "x86_64"};
    const QString Debian = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DescribeSystem(Debian, Kernel).toStdString(),
              "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64");
    EXPECT_EQ(DescribeSystem(Debian, std::nullopt).toStdString(), "Debian GNU/Linux 12 (bookworm)");
    // Without a distribution name the kernel text takes another form, with the word "Version" and
    // the machine in parentheses.
    EXPECT_EQ(DescribeSystem(std::nullopt, Kernel).toStdString(), "Linux Version 6.1.0-18-amd64 (x86_64)");
    EXPECT_EQ(DescribeSystem(std::nullopt, std::nullopt).toStdString(), "Linux");
    // Placeholders inside the parts stay as they are.
    EXPECT_EQ(DescribeSystem(QStringLiteral("%2 distro"), Kernel).toStdString(),
              "%2 distro, Linux 6.1.0-18-amd64 x86_64");
}

TEST(GetOSVersionText, NamesTheRunningKernel)
{
    // The expected parts come from uname itself, so the test holds on whatever kernel and machine
    // run it. They are looked for inside the text because the distribution name around them
    // varies.
    utsname Name{};
    ASSERT_EQ(uname(&Name), 0);
    const QString Text = GetOSVersionText();
    EXPECT_TRUE(Text.contains(QString::fromLocal8Bit(Name.release))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QString::fromLocal8Bit(Name.machine))) << Text.toStdString();
}

} // namespace
