// Where the ranking file ends up, with real users: a player, another user
// and root owning the folders and links on the way, in the modes a shared
// machine has (group-writable, sticky and open to all, another user's,
// root's). The player is the account "nobody", the other user "daemon".
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mainwindow/RankPlace.h"
#include "mainwindow/Ranking.h"
#include "tests/mainwindow/OtherUsers.h"

namespace {

// Player and Other stand for accounts looked up at run time, while Root is always user and group
// 0.
enum class TOwner { Player, Other, Root };

// A tree of folders, files and links under a folder of root's that all may
// enter, each part with the owner and mode a case gives it.
class TLayout {
public:
    // Every case starts with a private home and runtime folder of the player and a program folder
    // of root's. Build then adds only what the case is about.
    TLayout(const TOtherUser& Player, const TOtherUser& Other) : Player(Player), Other(Other)
    {
        // QTemporaryDir makes its folder for its owner alone. That owner is root here, so without
        // this the player could not reach anything inside.
        chmod(QFile::encodeName(Base.path()).constData(), 0755);
        Folder("home", TOwner::Player, 0700);
        Folder("run", TOwner::Player, 0700);
        Folder("game", TOwner::Root, 0755);
    }

    QByteArray Path(const char* Relative) const { return QFile::encodeName(Base.path()) + '/' + Relative; }

    void Folder(const char* Relative, TOwner Owner, mode_t Mode)
    {
        // Makes a single level, so callers must create parents before children.
        mkdir(Path(Relative).constData(), 0700);
        Give(Relative, Owner);
        // mkdir's mode is reduced by the umask and chmod's is not, so modes like 0777 or 02775
        // hold exactly only when set this way. A failed ASSERT leaves just this helper; the test
        // is marked as failed but runs on.
        ASSERT_EQ(chmod(Path(Relative).constData(), Mode), 0) << Relative;
    }
    // Written as root and handed over afterwards, so a file can be placed even where its later
    // owner could not create one.
    void File(const char* Relative, TOwner Owner, const QByteArray& Content = "900,3,2024/01/05/09:03:07\r\n")
    {
        QFile Made(QFile::decodeName(Path(Relative)));
        ASSERT_TRUE(Made.open(QIODevice::WriteOnly)) << Relative;
        Made.write(Content);
        Made.close();
        Give(Relative, Owner);
    }
    void Link(const char* Relative, const char* Target, TOwner Owner)
    {
        // The target is stored as an absolute path, so the link leads to the same place whatever
        // folder it lies in.
        ASSERT_EQ(symlink(Path(Target).constData(), Path(Relative).constData()), 0) << Relative;
        Give(Relative, Owner);
    }

    // Runs Act as the player in a process of its own; its answer.
    char AsPlayer(const std::function<char()>& Act) const
    {
        int Answer = -1, Release = -1;
        const QByteArray Runtime = Path("run");
        const pid_t Child = RunAs(
            Player,
            [&] {
                // Set in the player's process only, so the environment of the test program stays
                // as it was. It points to a folder the player owns with mode 0700.
                setenv("XDG_RUNTIME_DIR", Runtime.constData(), 1);
                return Act();
            },
            Answer, Release);
        // Stands for no answer, be it that the process did not start or that it ended early. No
        // case expects '!', so the test then fails rather than passing by chance.
        char Said = '!';
        if (Child > 0 && read(Answer, &Said, 1) != 1)
            Said = '!';
        close(Release);
        close(Answer);
        // Collects the ended process, so that none pile up as zombies over the many cases.
        waitpid(Child, nullptr, 0);
        return Said;
    }

private:
    void Give(const char* Relative, TOwner Owner)
    {
        // lchown changes a link itself. With chown the file behind it would change hands and the
        // link would stay root's, and the cases about the owner of a link would then check
        // nothing.
        const TOtherUser User = Owner == TOwner::Player ? Player : Owner == TOwner::Other ? Other : TOtherUser{0, 0};
        ASSERT_EQ(lchown(Path(Relative).constData(), User.Uid, User.Gid), 0) << Relative;
    }

    QTemporaryDir Base;
    TOtherUser Player, Other;
};

class PlaceTest {
protected:
    // Fills both results and returns true only if both accounts were found. Callers dereference
    // them only after that, and skip the test otherwise.
    static bool Users(std::optional<TOtherUser>& Player, std::optional<TOtherUser>& Other)
    {
        Player = UserWhenRoot("nobody");
        Other = UserWhenRoot("daemon");
        return Player && Other;
    }
};

// Where ChooseRankPlace puts the file of the program at Program, with the
// data folder Data: beside the program ('b'), in the data folder ('d'), or
// nowhere, with the reason naming the folder ('r').
struct TPlaceCase {
    // Program, Data and Named are paths relative to the layout's base folder. The program itself
    // is never created, only the folders around it.
    const char* Name;
    const char* Program;
    const char* Data;
    std::function<void(TLayout&)> Build;
    char Expected;
    // Must be set for every case that expects 'r': without a name the answer becomes '?' and the
    // case fails.
    const char* Named = nullptr; // the folder a refusal names
};

void PrintTo(const TPlaceCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankFilePlace : public testing::TestWithParam<TPlaceCase>, protected PlaceTest {};

TEST_P(RankFilePlace, IsBesideTheProgramOnlyInAFolderOfThePlayersAlone)
{
    std::optional<TOtherUser> Player, Other;
    if (!Users(Player, Other))
        GTEST_SKIP() << "needs root, to act as the player and give parts to another user";
    TLayout Layout(*Player, *Other);
    GetParam().Build(Layout);
    const QByteArray Program = Layout.Path(GetParam().Program);
    const QByteArray Data = Layout.Path(GetParam().Data);
    const QByteArray Named = GetParam().Named ? Layout.Path(GetParam().Named) : QByteArray();
    // The lambda runs in another process, where a failed EXPECT would not reach this one. It
    // therefore sums up its finding in one character, which is judged here.
    const char Said = Layout.AsPlayer([&] {
        const TRankPlace Place = ChooseRankPlace(Program, Data);
        if (Place.FileName == RankFileNameFor(Program))
            return 'b';
        if (Place.FileName == Data + "/Brambooly.dat")
            return 'd';
        // The closing quote pins the end of the name. Without it, a message about "theirs/data"
        // would also pass as one that names "theirs".
        const bool NamesTheFolder = !Named.isEmpty() && Place.Problem.contains(QFile::decodeName(Named) + '"');
        // Any other outcome, such as a third file name or a refusal naming the wrong folder,
        // becomes '?', which no case expects.
        return Place.FileName.isEmpty() && NamesTheFolder ? 'r' : '?';
    });
    EXPECT_EQ(Said, GetParam().Expected);
}

// The macro is a string literal that the compiler joins to "prefix/", giving the place of the
// desktop entry under the prefix.
constexpr char Installed[] = "prefix/" BRAMBOOLY_INSTALLED_ENTRY;

// Write permission for group or others on the program's folder rules it out, even with the sticky
// bit (01777) or when the player owns it. On a folder further up, the sticky bit does help:
// entries there can be renamed or removed only by their owner, the folder's owner or root, so a
// player's folder inside keeps its place.
const TPlaceCase Places[] = {
    {"ProgramFolderOfThePlayer", "mine/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("mine", TOwner::Player, 0755); }, 'b'},
    {"GroupWritableProgramFolder", "mine/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("mine", TOwner::Player, 02775); }, 'd'},
    {"ProgramFolderOpenToAll", "mine/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("mine", TOwner::Player, 0777); }, 'd'},
    {"StickyProgramFolderOpenToAll", "mine/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("mine", TOwner::Player, 01777); }, 'd'},
    {"ProgramFolderOfAnotherUser", "theirs/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("theirs", TOwner::Other, 0777); }, 'd'},
    {"ProgramFolderOfRoot", "game/Brambooly", "home/data", [](TLayout&) {}, 'd'},
    {"ProgramUnderAFolderOfAnotherUser", "theirs/mine/Brambooly", "home/data",
     [](TLayout& L) {
         // The player owns the inner folder, but whoever owns the outer one can rename it and put
         // another in its place, so the whole path counts.
         L.Folder("theirs", TOwner::Other, 0755);
         L.Folder("theirs/mine", TOwner::Player, 0755);
     },
     'd'},
    {"ProgramUnderAGroupWritableFolderOfRoot", "shared/mine/Brambooly", "home/data",
     [](TLayout& L) {
         // Root owns the outer folder, yet its group may write to it and there is no sticky bit to
         // keep members from moving the inner folder.
         L.Folder("shared", TOwner::Root, 0775);
         L.Folder("shared/mine", TOwner::Player, 0755);
     },
     'd'},
    {"ProgramFolderOfThePlayerInAStickyFolder", "tmp/mine/Brambooly", "home/data",
     [](TLayout& L) {
         L.Folder("tmp", TOwner::Root, 01777);
         L.Folder("tmp/mine", TOwner::Player, 0755);
     },
     'b'},
    {"ProgramFolderOfAnotherUserInAStickyFolder", "tmp/theirs/Brambooly", "home/data",
     [](TLayout& L) {
         // The sticky bit settles only who may move the entry. The folder itself belongs to
         // another user, so the data folder is chosen.
         L.Folder("tmp", TOwner::Root, 01777);
         L.Folder("tmp/theirs", TOwner::Other, 0777);
     },
     'd'},
    {"InstalledUnderAPrefixOfThePlayers", "prefix/bin/Brambooly", "home/data",
     [](TLayout& L) {
         // Listed from the top down, as Folder makes one level at a time.
         for (const char* Folder : {"prefix", "prefix/bin", "prefix/share", "prefix/share/applications"})
             L.Folder(Folder, TOwner::Player, 0755);
         // This file is what marks the program as installed. The next case has the same
         // player-owned "prefix/bin" without it and keeps its ranking beside the program.
         L.File(Installed, TOwner::Player, "[Desktop Entry]\n");
     },
     'd'},
    {"UnpackedUnderAPrefixOfThePlayers", "prefix/bin/Brambooly", "home/data",
     [](TLayout& L) {
         L.Folder("prefix", TOwner::Player, 0755);
         L.Folder("prefix/bin", TOwner::Player, 0755);
     },
     'b'},
    {"GroupWritableDataFolder", "game/Brambooly", "home/data",
     [](TLayout& L) { L.Folder("home/data", TOwner::Player, 0770); }, 'r', "home/data"},
    {"DataFolderUnderAFolderOfAnotherUser", "game/Brambooly", "theirs/data",
     [](TLayout& L) {
         // The data folder itself is the player's with mode 0700, so the refusal has to name the
         // parent.
         L.Folder("theirs", TOwner::Other, 0755);
         L.Folder("theirs/data", TOwner::Player, 0700);
     },
     'r', "theirs"},
    {"DataFolderMadeInAStickyFolder", "game/Brambooly", "tmp/data",
     [](TLayout& L) { L.Folder("tmp", TOwner::Root, 01777); }, 'd'},
    {"DataFolderThroughALinkOfAnotherUser", "game/Brambooly", "home/link/data",
     [](TLayout& L) {
         // The folder behind the link is the player's own, so only the owner of the link can cause
         // the refusal. The next case is the same but for a link of root's, which is accepted.
         L.Folder("home/real", TOwner::Player, 0700);
         L.Link("home/link", "home/real", TOwner::Other);
     },
     'r', "home/link"},
    {"DataFolderThroughALinkOfRoot", "game/Brambooly", "home/link/data",
     [](TLayout& L) {
         L.Folder("home/real", TOwner::Player, 0700);
         L.Link("home/link", "home/real", TOwner::Root);
     },
     'd'},
};
INSTANTIATE_TEST_SUITE_P(Owners, RankFilePlace, testing::ValuesIn(Places),
                         [](const testing::TestParamInfo<TPlaceCase>& Info) { return std::string(Info.param.Name); });

// What lies at a path, links not followed; 0 for nothing.
mode_t KindAt(const QByteArray& Path)
{
    // lstat looks at a link itself, and the mask keeps only the type bits, so a change of mode
    // does not count. The 0 for nothing equals none of the file types.
    struct stat Status;
    return lstat(Path.constData(), &Status) == 0 ? Status.st_mode & S_IFMT : 0;
}

// A ranking file reached through links, loaded and saved by the player with
// a new score: followed to the file ('f'), or refused with both the link and
// the file it leads to left alone ('r'). The file is "notes/target".
struct TLinkCase {
    const char* Name;
    // The path given to the ranking. In one case its last part is a plain file and the link is a
    // folder before it.
    const char* RankFile;
    std::function<void(TLayout&)> Build;
    char Expected;
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankFileLink : public testing::TestWithParam<TLinkCase>, protected PlaceTest {};

TEST_P(RankFileLink, IsFollowedOnlyWhenItAndEveryFolderOnTheWayAreTrusted)
{
    std::optional<TOtherUser> Player, Other;
    if (!Users(Player, Other))
        GTEST_SKIP() << "needs root, to act as the player and give parts to another user";
    TLayout Layout(*Player, *Other);
    GetParam().Build(Layout);
    const QByteArray RankFile = Layout.Path(GetParam().RankFile);
    const QByteArray Target = Layout.Path("notes/target");
    const QByteArray Old = "900,3,2024/01/05/09:03:07\r\n";
    // Taken before the player acts, to notice a save that puts a plain file where the link was.
    const mode_t KindBefore = KindAt(RankFile);
    const char Said = Layout.AsPlayer([&] {
        TRanking Ranking;
        const QString LoadError = Ranking.Load(RankFile);
        // 20000 sorts ahead of the old 900, so a followed link shows as a file that starts with
        // the new entry and still holds the old one.
        Ranking.AddScore(20000, 1, QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0)), QLocale::c());
        const QString SaveError = Ranking.Save(RankFile);
        // Opened by its own path and not through the link, so a new file made in place of the link
        // cannot pass for a changed target.
        QFile File(QFile::decodeName(Target));
        const QByteArray Now = File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
        if (LoadError.isEmpty() && SaveError.isEmpty() && Now.startsWith("20000,1,") && Now.contains("900,3,"))
            return 'f';
        // A refusal needs an error from both Load and Save and a target that is unchanged byte for
        // byte.
        return !LoadError.isEmpty() && !SaveError.isEmpty() && Now == Old ? 'r' : '?';
    });
    EXPECT_EQ(Said, GetParam().Expected);
    EXPECT_EQ(KindAt(RankFile), KindBefore) << "a link stays a link, and nothing is made where none was";
}

// The player's own folder for the link and the file, unless a case says.
void PlayersFolders(TLayout& L, mode_t Box = 0700, TOwner BoxOwner = TOwner::Player, mode_t Notes = 0700,
                    TOwner NotesOwner = TOwner::Player)
{
    // "box" holds the link and "notes" the file, so a case can spoil one side and leave the other
    // in order.
    L.Folder("box", BoxOwner, Box);
    L.Folder("notes", NotesOwner, Notes);
    L.File("notes/target", TOwner::Player);
}

// A link is followed when it belongs to the player or root and each folder on the way to it and to
// its file passes too; one part that does not is enough for 'r'. The case without a file expects
// 'r' as well: nothing was there before, and nothing may be there after.
const TLinkCase Links[] = {
    {"PlayersLinkInThePlayersFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Player);
     },
     'f'},
    {"RootsLinkInThePlayersFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Root);
     },
     'f'},
    {"AnotherUsersLinkInThePlayersFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Other);
     },
     'r'},
    {"PlayersLinkInAStickyFolderOpenToAll", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L, 01777, TOwner::Root);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Player);
     },
     'f'},
    {"AnotherUsersLinkInTheirStickyFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         // Link and sticky folder have the same owner, a combination that Linux's own protection
         // of links in sticky folders lets through. The refusal must therefore come from the
         // program.
         PlayersFolders(L, 01777, TOwner::Other);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Other);
     },
     'r'},
    {"PlayersLinkInAGroupWritableFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         // The link is the player's own, but members of the group could replace it, so the folder
         // decides.
         PlayersFolders(L, 02775);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Player);
     },
     'r'},
    {"LinkToAFileInAFolderOfAnotherUser", "box/Brambooly.dat",
     [](TLayout& L) {
         // The link and its folder are in order here. Only the folder of the file it leads to
         // belongs to someone else.
         PlayersFolders(L, 0700, TOwner::Player, 0777, TOwner::Other);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Player);
     },
     'r'},
    {"LinkToAFileInAGroupWritableFolder", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L, 0700, TOwner::Player, 0770);
         L.Link("box/Brambooly.dat", "notes/target", TOwner::Player);
     },
     'r'},
    {"ChainThroughALinkOfRoot", "box/Brambooly.dat",
     [](TLayout& L) {
         // The path leads from "box/Brambooly.dat" over "box/middle" to "notes/target", and every
         // link on it is judged, not just the first. The next case differs only in the owner of
         // the middle link.
         PlayersFolders(L);
         L.Link("box/middle", "notes/target", TOwner::Root);
         L.Link("box/Brambooly.dat", "box/middle", TOwner::Player);
     },
     'f'},
    {"ChainThroughALinkOfAnotherUser", "box/Brambooly.dat",
     [](TLayout& L) {
         PlayersFolders(L);
         L.Link("box/middle", "notes/target", TOwner::Other);
         L.Link("box/Brambooly.dat", "box/middle", TOwner::Player);
     },
     'r'},
    {"NoFileYetInAFolderOpenToAll", "box/Brambooly.dat", [](TLayout& L) { PlayersFolders(L, 0777); }, 'r'},
    {"AnotherUsersLinkOnTheWay", "box/way/target",
     [](TLayout& L) {
         PlayersFolders(L);
         // Here the link stands for a folder in the middle of the path, while the last part is a
         // plain file of the player's.
         L.Link("box/way", "notes", TOwner::Other);
     },
     'r'},
};
INSTANTIATE_TEST_SUITE_P(Owners, RankFileLink, testing::ValuesIn(Links),
                         [](const testing::TestParamInfo<TLinkCase>& Info) { return std::string(Info.param.Name); });

// XDG_DATA_HOME as the environment holds it, bytes that are no text
// included: the file goes to that very folder, never to one named after a
// decoded and re-encoded form, and two such folders keep two rankings.
TEST(RankFileInTheDataFolder, KeepsTheBytesOfXdgDataHome)
{
    QTemporaryDir Root;
    const QByteArray Base = QFile::encodeName(Root.path());
    const std::optional<QByteArray> Saved =
        qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    std::vector<std::size_t> Entries;
    // Neither byte can occur in UTF-8. Decoding turns both into the same replacement character, so
    // a path taken through QString would merge the two folders into one.
    for (const QByteArray& Folder : {Base + "/\xff", Base + "/\xfe"}) {
        qputenv("XDG_DATA_HOME", Folder);
        // No data folder is passed, so it has to come from the variable set just above.
        const TRankPlace Place = ChooseRankPlace("/usr/games/Brambooly");
        EXPECT_EQ(Place.Problem.toStdString(), "");
        EXPECT_TRUE(Place.FileName.startsWith(Folder + '/')) << Place.FileName.toStdString();
        TRanking Ranking;
        EXPECT_EQ(Ranking.Load(Place.FileName).toStdString(), "");
        // Counted before the new score is added. Had both names led to one folder, the second
        // round would find the 500 of the first and count 1.
        Entries.push_back(Ranking.Records().size());
        Ranking.AddScore(500, 1, QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0)), QLocale::c());
        EXPECT_EQ(Ranking.Save(Place.FileName).toStdString(), "");
        struct stat Status;
        // Asks the system with the raw bytes, with no file name conversion by Qt in between.
        EXPECT_EQ(lstat(Place.FileName.constData(), &Status), 0) << Place.FileName.toStdString();
    }
    if (Saved)
        qputenv("XDG_DATA_HOME", *Saved);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Entries, (std::vector<std::size_t>{0, 0}));
    struct stat Status;
    // EF BF BD is the replacement character in UTF-8, the name a decoded and re-encoded path would
    // have ended in.
    EXPECT_NE(lstat((Base + "/\xef\xbf\xbd").constData(), &Status), 0);
}

} // namespace
