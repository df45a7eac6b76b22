// Shortcuts as desktop entries written into a temporary folder, read back
// the way a launcher reads them; and the special folders they go into.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>

#include "infowindow/ShellLinks.h"
#include "platform/widgets/PathBytes.h"
#include "platform/widgets/ProgramPath.h"
#include "tests/support/DesktopEntryReader.h"

namespace {

// CreateShortcut writes entries that are then parsed back with ReadDesktopEntry and SplitExec, so
// quoting is judged by the round trip: target, name and icon must come out as they went in.
// Neighbouring helpers are checked directly: the installed icon lookup, the program path functions
// that work on raw bytes, link names and the special folders. Each Shortcut test has its own
// temporary folder. The SpecialFolders tests redirect environment variables shared by the whole
// process, so SetUp saves them and TearDown restores them.
class Shortcut : public testing::Test {
protected:
    QString LinkFile(const QString& Name = QStringLiteral("Brambooly")) const
    {
        return Folder.filePath(Name + ".desktop");
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the map may be empty, and a caller's at() then throws, which also fails the test.
    std::map<QString, QString> Written(const QString& Name = QStringLiteral("Brambooly")) const
    {
        QFile File(LinkFile(Name));
        EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << LinkFile(Name).toStdString();
        const auto Keys = ReadDesktopEntry(QString::fromUtf8(File.readAll()));
        EXPECT_TRUE(Keys) << "malformed desktop entry";
        return Keys.value_or(std::map<QString, QString>{});
    }

    QTemporaryDir Folder;
};

// An installed program's shortcut shows the icon its install put beside it,
// by name where desktops look for icons, so that nothing stays behind when
// the program is removed; a program that is not installed has none there.
TEST(InstalledIcon, ByNameOnTheIconPathByFileElsewhereNoneUninstalled)
{
    QTemporaryDir Root;
    const QString Name = QStringLiteral("io.github.brambooly.Brambooly");
    const QString Share = Root.filePath("usr/share");
    // The tree mimics an installation: the program in usr/games, its icon under the sibling
    // usr/share.
    const QString Svg = Share + "/icons/hicolor/scalable/apps/" + Name + ".svg";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Svg).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(Root.filePath("usr/games")));
    ASSERT_TRUE(QDir().mkpath(Root.filePath("build/mainwindow")));
    QFile Icon(Svg);
    ASSERT_TRUE(Icon.open(QIODevice::WriteOnly));
    Icon.close();
    const QString Installed = Root.filePath("usr/games/Brambooly");
    // Share is on the search list, so the bare name is enough; the slash at its end must not spoil
    // the match.
    EXPECT_EQ(InstalledIcon(Installed, Name, {QStringLiteral("/nowhere"), Share + "/"}), Name);
    // The same icon is off the search list, so its full path is needed. The canonical form is
    // expected because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(InstalledIcon(Installed, Name, {QStringLiteral("/nowhere")}), QFileInfo(Svg).canonicalFilePath());
    // The list contains a folder with this icon, but none lies beside the build tree, so the
    // result is empty.
    EXPECT_EQ(InstalledIcon(Root.filePath("build/mainwindow/Brambooly"), Name, {Share}), QString());
    EXPECT_EQ(InstalledIcon(Installed, QStringLiteral("another.App"), {Share}), QString());
    EXPECT_EQ(InstalledIcon(Installed, QString(), {Share}), QString());
}

TEST_F(Shortcut, StartsTheTargetWithItsArgumentInItsFolder)
{
    CreateShortcut("/opt/games/Brambooly", Folder.path(), "Brambooly", "/home/u/icons/brambooly.png");
    const std::map<QString, QString> Expected = {
        {"Type", "Application"}, {"Version", "1.0"},
        {"Name", "Brambooly"},   {"Exec", "/opt/games/Brambooly /starup"},
        {"Path", "/opt/games"},  {"Icon", "/home/u/icons/brambooly.png"},
        {"Terminal", "false"},
    };
    // Comparing the whole map also catches keys that should not be there.
    EXPECT_EQ(Written(), Expected);
}

TEST_F(Shortcut, IsMarkedExecutable)
{
    // The mask is fixed so that the result does not depend on the user's own: 0777 without 022 is
    // 0755. It applies to the whole process, so it is put back straight after the call.
    const mode_t Before = umask(022);
    CreateShortcut("/opt/games/Brambooly", Folder.path(), "Brambooly");
    umask(Before);
    struct stat Info {};
    ASSERT_EQ(stat(QFile::encodeName(LinkFile()).constData(), &Info), 0);
    // 07777 drops the file type but keeps the set-id and sticky bits, which must therefore be
    // clear.
    EXPECT_EQ(Info.st_mode & 07777, 0755u);
}

TEST_F(Shortcut, OverwritesAnEarlierOne)
{
    QFile Old(LinkFile());
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    // X-Old would survive if the new entry were merged into the old file instead of replacing it.
    Old.write("[Desktop Entry]\nExec=/bin/false\nX-Old=1\n");
    Old.close();
    CreateShortcut("/first/Brambooly", Folder.path(), "Brambooly");
    CreateShortcut("/second/Brambooly", Folder.path(), "Brambooly");
    const auto Keys = Written();
    EXPECT_EQ(Keys.at("Exec").toStdString(), "/second/Brambooly /starup");
    EXPECT_EQ(Keys.count("X-Old"), 0u);
    // Hidden files are counted too, so a leftover temporary file would show.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Shortcut, WithoutIconNoIconKey)
{
    CreateShortcut("/opt/games/Brambooly", Folder.path(), "Brambooly");
    EXPECT_EQ(Written().count("Icon"), 0u);
}

TEST_F(Shortcut, ProgramInTheRootFolder)
{
    // The only slash in the target is its first character, so cutting the path there would leave
    // an empty folder instead of "/". The link folder is also given with a slash at its end.
    CreateShortcut("/Brambooly", Folder.path() + "/", "Brambooly");
    EXPECT_EQ(Written().at("Path").toStdString(), "/");
}

// Paths built to break out of the Exec line, the key-value syntax or the
// launcher's field codes: each must come back as exactly the program and
// its one argument.
TEST_F(Shortcut, HostilePathsStayInert)
{
    // C++ has already resolved one level of escapes here: "\\s\\n\\t" is three backslashes each
    // followed by a letter, and must not come back as a blank, a newline and a tab.
    const QString Hostile[] = {
        "/opt/my games/Brambooly",
        "/tmp/a\"b/Brambooly",
        "/tmp/'single'/Brambooly",
        "/tmp/$(touch pwned)/Brambooly",
        "/tmp/${HOME}/Brambooly",
        "/tmp/`id`/Brambooly",
        "/tmp/100%/Brambooly",
        "/tmp/%f %u %%/Brambooly",
        "/tmp/back\\slash\\/Brambooly",
        "/tmp/trailing\\\\\\",
        "/tmp/new\nline/Brambooly",
        "/tmp/x\nExec=/bin/rm -rf ~\n[Desktop Entry]\nName=Evil/Brambooly",
        "/tmp/carriage\rreturn/Brambooly",
        "/tmp/tab\there/Brambooly",
        "/tmp/a;b&c|d>e<f*g?h#i(j)k~l/Brambooly",
        "/tmp/ leading blank/Brambooly",
        "/tmp/\\s\\n\\t/Brambooly",
        "/tmp/\xE5\x8B\x95\xE7\x89\xA9/Brambooly",
    };
    for (const QString& Target : Hostile) {
        SCOPED_TRACE(Target.toStdString());
        // The target also serves as the icon path, so each string passes through a plain value as
        // well as through the Exec line.
        CreateShortcut(Target, Folder.path(), "Brambooly", Target + ".png");
        const auto Keys = Written();
        // The seven are Type, Version, Name, Exec, Path, Icon and Terminal. A smuggled line with a
        // new key changes the count; one that repeats Exec is caught by the comparison of the
        // command.
        ASSERT_EQ(Keys.size(), 7u);
        const std::optional<QStringList> Command = SplitExec(Keys.at("Exec"));
        ASSERT_TRUE(Command) << Keys.at("Exec").toStdString();
        EXPECT_EQ(*Command, QStringList({Target, "/starup"}));
        // Everything before the last slash: the target that ends in backslashes gives "/tmp".
        EXPECT_EQ(Keys.at("Path"), Target.left(Target.lastIndexOf(u'/')));
        EXPECT_EQ(Keys.at("Icon"), Target + ".png");
    }
}

TEST_F(Shortcut, HostileNameStaysOneKey)
{
    // A leading blank, a real newline, and a backslash followed by the letter n: three things that
    // reading an entry back could lose or confuse.
    const QString Name = " Bram\nExec=sh -c evil\\n";
    CreateShortcut("/opt/games/Brambooly", Folder.path(), Name);
    // The file itself carries the raw name, newline included; only the value inside the entry is
    // escaped.
    const auto Keys = Written(Name);
    EXPECT_EQ(Keys.at("Name"), Name);
    EXPECT_EQ(Keys.at("Exec").toStdString(), "/opt/games/Brambooly /starup");
}

TEST_F(Shortcut, FolderThatCannotBeWrittenNamesThePathAndTheSystemsMessage)
{
    QFile Blocker(Folder.filePath("plain-file"));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    // Each row holds the folder asked for, the path the message must name, and the error. With a
    // plain file as the folder, the link path is named. With two missing levels, the folder is
    // named, since its parent is not created. An empty folder names no path.
    const std::tuple<QString, QString, int> Cases[] = {
        {Blocker.fileName(), Blocker.fileName() + "/Brambooly.desktop", ENOTDIR},
        {Folder.filePath("missing/folder"), Folder.filePath("missing/folder"), ENOENT},
        {QString(), QString(), ENOENT},
    };
    for (const auto& [Into, Failing, Error] : Cases) {
        SCOPED_TRACE(Into.toStdString());
        try {
            CreateShortcut("/opt/games/Brambooly", Into, "Brambooly");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& Failure) {
            // For the missing folder this gives the quoted path, a colon, a blank and then the
            // system's text for ENOENT.
            const QString Named = Failing.isEmpty() ? QString() : QStringLiteral("\"%1\": ").arg(Failing);
            EXPECT_EQ(QString::fromUtf8(Failure.what()), Named + QString::fromUtf8(std::strerror(Error)));
        }
    }
    // The empty folder name must not be taken as the current folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("Brambooly.desktop")));
}

TEST_F(Shortcut, AMissingFolderIsCreated)
{
    const QString Desktop = Folder.filePath("Desktop");
    // Just the last level is missing here, unlike "missing/folder" above, so the call succeeds.
    CreateShortcut("/opt/games/Brambooly", Desktop, "Brambooly");
    EXPECT_TRUE(QFile::exists(Desktop + "/Brambooly.desktop"));
}

// A program in a folder whose name is not UTF-8 ("\xE9" is é in Latin-1).
TEST(ProgramPath, BytesThatAreNotTextStayBytes)
{
    const QByteArray Latin1Folder = "/home/u/jeux \xE9t\xE9/Brambooly";
    // Bytes that are not valid UTF-8 give an empty text rather than one with replacement
    // characters.
    EXPECT_TRUE(PathText(Latin1Folder).isEmpty());
    EXPECT_EQ(PathText("/home/u/jeux \xC3\xA9t\xC3\xA9/Brambooly"),
              QStringLiteral("/home/u/jeux \u00E9t\u00E9/Brambooly"));
    EXPECT_EQ(FileNameOrProgramName(Latin1Folder), QStringLiteral("Brambooly"));
    EXPECT_EQ(FileNameOrProgramName("/games/my.game.exe"), QStringLiteral("my.game.exe"));
    // A file name that is not text, like the empty path below, falls back to the program's name.
    EXPECT_EQ(FileNameOrProgramName("/games/\xFF.exe"), QStringLiteral("Brambooly"));
    EXPECT_EQ(FileNameOrProgramName(""), QStringLiteral("Brambooly"));
    // The slash at the end is kept, so that folder and file name joined give the path again.
    EXPECT_EQ(FolderOf(Latin1Folder), QByteArray("/home/u/jeux \xE9t\xE9/"));
    EXPECT_EQ(FolderOf("/Brambooly"), QByteArray("/"));
    EXPECT_TRUE(FolderOf("").isEmpty());
    // A bare name is a file in the current folder: a name appended to its
    // folder lands beside it, and the folder opens as one.
    EXPECT_EQ(FolderOf("Brambooly.dat"), QByteArray("./"));
    EXPECT_EQ(FolderOf("/games/"), QByteArray("/games/"));
    // The folder's address keeps the very bytes, so the file manager opens that folder.
    const QUrl Address = LocalFileUrl(FolderOf(Latin1Folder));
    // The single byte E9 becomes %E9; a detour through text would give %C3%A9 or a replacement
    // character, which is a different folder.
    EXPECT_EQ(Address.toEncoded(), QByteArray("file:///home/u/jeux%20%E9t%E9/"));
    EXPECT_EQ(LocalFileUrl("/opt/games/Brambooly"), QUrl::fromLocalFile("/opt/games/Brambooly"));
}

TEST(ProgramPath, TheRunningProgramsOwnPath)
{
    const QByteArray Path = ExecutablePathBytes();
    EXPECT_TRUE(Path.startsWith('/'));
    EXPECT_EQ(ExecutablePath(), QString::fromUtf8(Path));
    // Folder and name must join without a separator; this comparison assumes that the test
    // program's file name is UTF-8.
    EXPECT_EQ(ExecutableFolderBytes() + ExecutableFileName().toUtf8(), Path);
    EXPECT_TRUE(QFile(ExecutableFileToRead()).open(QIODevice::ReadOnly));
}

TEST(LinkNameOf, DropsTheLastExtensionOnly)
{
    EXPECT_EQ(LinkNameOf("/usr/games/Brambooly").toStdString(), "Brambooly");
    // Only ".exe" goes; the earlier dot belongs to the name.
    EXPECT_EQ(LinkNameOf("/games/my.game.exe").toStdString(), "my.game");
    EXPECT_EQ(LinkNameOf("/games/Brambooly.exe").toStdString(), "Brambooly");
}

class SpecialFolders : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* Name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            Saved.emplace_back(Name, qgetenv(Name));
        qputenv("HOME", Home.path().toUtf8());
        // The slash at the end is deliberate: the paths expected below have a single one.
        qputenv("XDG_CONFIG_HOME", (Home.path() + "/config/").toUtf8());
        qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    }
    void TearDown() override
    {
        // A null value means that the variable was not set, so it is removed again rather than set
        // to an empty string.
        for (const auto& [Name, Value] : Saved)
            Value.isNull() ? qunsetenv(Name) : qputenv(Name, Value);
    }

    QTemporaryDir Home;
    std::vector<std::pair<const char*, QByteArray>> Saved;
};

TEST_F(SpecialFolders, FollowTheXdgFolders)
{
    EXPECT_EQ(GetStartupFolder(), Home.path() + "/config/autostart");
    EXPECT_EQ(GetSendToFolder(), Home.path() + "/data/applications");
    // Without a user-dirs.dirs file, the desktop is the Desktop folder in the home.
    EXPECT_EQ(GetDesktopFolder(), Home.path() + "/Desktop");
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolderStartup), GetStartupFolder());
    // A number that stands for no known folder gives an empty path.
    EXPECT_TRUE(GetSpecialFolderPath(5).isEmpty());
}

TEST_F(SpecialFolders, DesktopFromTheUsersDirectoryNames)
{
    // SetUp only names this folder in the environment; it has to exist before a file can be put
    // into it.
    ASSERT_TRUE(QDir().mkpath(Home.path() + "/config"));
    QFile Dirs(Home.path() + "/config/user-dirs.dirs");
    ASSERT_TRUE(Dirs.open(QIODevice::WriteOnly));
    // $HOME has to be replaced by the home folder and the slash at the end dropped.
    Dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch/\"\n");
    Dirs.close();
    EXPECT_EQ(GetDesktopFolder(), Home.path() + "/Schreibtisch");
}

} // namespace
