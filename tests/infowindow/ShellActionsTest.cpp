// The info window's click actions: what each label hands to the desktop,
// the shortcuts it writes, the two shared handlers' choice of sender, and
// the error box when a shortcut cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <cerrno>
#include <cstring>

#include "infowindow/Info.h"
#include "infowindow/InfoSettings.h"
#include "infowindow/ShellLinks.h"
#include "platform/widgets/ApplicationTitle.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ProgramPath.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "tests/support/DesktopEntryReader.h"
#include "tests/support/DesktopSandbox.h"

namespace {

// Labels of a real, visible info form are clicked, and each result is checked where it arrives:
// addresses collected by TOpenedUrls, desktop entries in a test home, a modal message box, or a
// call on the session bus. SetUp clears the home and the collected addresses and shows a new form,
// so no test builds on another. Shortcuts are parsed back with ReadDesktopEntry and SplitExec,
// which keeps the checks independent of how the entry is quoted. A message box blocks whatever
// raised it, so the tests that expect one queue a timer beforehand to read and close it.
QString Setting(std::string_view Value) { return QString::fromUtf8(Value.data(), qsizetype(Value.size())); }

// The size is matched in ExpectShortcutToThisProgram, and size and colour in
// IconIsTheApplicationsIcon, so they must change together.
QIcon SampleIcon()
{
    QPixmap Picture(32, 32);
    Picture.fill(Qt::yellow);
    return QIcon(Picture);
}

class ShellActions : public testing::Test {
protected:
    void SetUp() override
    {
        ClearTestHome();
        // Take empties the list it returns, so later counts cover this test's clicks alone.
        TOpenedUrls::Instance().Take();
        // Set before the form is built, so the icon is in place whenever the form reads it.
        QApplication::setWindowIcon(SampleIcon());
        Form = std::make_unique<TInfoForm>();
        Form->show();
        // Mouse events need a window that is really on screen. If this fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override
    {
        // The form goes first, so it never sees the icon being taken away.
        Form.reset();
        QApplication::setWindowIcon(QIcon());
    }

    TLabel* Label(const char* Name) const { return Form->findChild<TLabel*>(Name); }
    // The name must belong to an existing TLabel, since the lookup's result is used without a
    // check.
    void Click(const char* Name) const
    {
        QTest::mouseClick(Label(Name), Qt::LeftButton, {}, Label(Name)->rect().center());
    }

    static QString Folder(const QString& Below) { return TestHome() + u'/' + Below; }
    static QString Desktop() { return Folder("Desktop"); }
    static QString Autostart() { return Folder(".config/autostart"); }
    static QString Applications() { return Folder(".local/share/applications"); }

    // A file that is missing, unreadable or malformed gives an empty map, which callers read as no
    // shortcut.
    static std::map<QString, QString> Shortcut(const QString& In)
    {
        QFile File(In + "/Brambooly.desktop");
        if (!File.open(QIODevice::ReadOnly))
            return {};
        return ReadDesktopEntry(QString::fromUtf8(File.readAll())).value_or(std::map<QString, QString>{});
    }

    // Exec is split back into words before comparing, and the file named by Icon is loaded as a
    // picture, so a path to a missing or broken icon fails the size check.
    static void ExpectShortcutToThisProgram(const QString& In)
    {
        SCOPED_TRACE(In.toStdString());
        const auto Keys = Shortcut(In);
        // Leaves this helper but not the calling test; without it, the at() calls below would
        // throw on an empty map.
        ASSERT_FALSE(Keys.empty()) << "no shortcut";
        EXPECT_EQ(SplitExec(Keys.at("Exec")), QStringList({ExecutablePath(), "/starup"}));
        EXPECT_EQ(Keys.at("Path"), QFileInfo(ExecutablePath()).absolutePath());
        EXPECT_EQ(Keys.at("Name").toStdString(), "Brambooly");
        EXPECT_EQ(QImage(Keys.at("Icon")).size(), QSize(32, 32));
    }

    std::unique_ptr<TInfoForm> Form;
};

TEST_F(ShellActions, IconIsTheApplicationsIcon)
{
    const QImage Picture = Form->findChild<TImage*>("AppIcon")->Picture();
    ASSERT_EQ(Picture.size(), QSize(32, 32));
    EXPECT_EQ(Picture.pixelColor(16, 16), QColor(Qt::yellow));
}

TEST_F(ShellActions, LinkLabelsOpenTheirAddresses)
{
    // The click order matters, because the addresses are checked by position below.
    Click("lblURL");
    Click("Label1");
    Click("lblMail");
    Click("LblOpenFolderIn");
    const QList<QUrl> Opened = TOpenedUrls::Instance().Take();
    ASSERT_EQ(Opened.size(), 4);
    EXPECT_EQ(Opened[0], QUrl(Setting(InfoSettings::HomePage)));
    EXPECT_EQ(Opened[1], QUrl(Setting(InfoSettings::SearchAddress)));
    // The mail address is checked in parts and its subject decoded first, so the way blanks and
    // brackets are percent-encoded does not matter.
    EXPECT_EQ(Opened[2].scheme().toStdString(), "mailto");
    EXPECT_EQ(Opened[2].path(), Setting(InfoSettings::MailAddress));
    EXPECT_EQ(QUrlQuery(Opened[2]).queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
              "from [Brambooly] user");
    EXPECT_EQ(Opened[3], QUrl::fromLocalFile(QFileInfo(ExecutablePath()).absolutePath() + "/"));
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(ShellActions, OnlyALeftClickInsideTheLabelCounts)
{
    // First the wrong button on a label that does open an address, then the right button on a
    // label that opens none.
    QTest::mouseClick(Label("lblURL"), Qt::RightButton, {}, Label("lblURL")->rect().center());
    QTest::mouseClick(Label("Label2"), Qt::LeftButton, {}, Label("Label2")->rect().center());
    EXPECT_TRUE(TOpenedUrls::Instance().Take().isEmpty());
}

TEST_F(ShellActions, DesktopLabelWritesTheShortcutAndAgainOverwrites)
{
    ASSERT_TRUE(QDir().mkpath(Desktop()));
    // With no icon file beforehand, the picture checked after the first click must have been
    // written by it.
    ASSERT_FALSE(QFile::exists(ProgramIconFile()));
    Click("LblLaunchOnDesktop");
    ExpectShortcutToThisProgram(Desktop());
    QFile::remove(Desktop() + "/Brambooly.desktop");
    QFile Junk(Desktop() + "/Brambooly.desktop");
    ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
    // This text holds none of the expected keys, so the second check passes only if the click
    // replaced the file.
    Junk.write("junk");
    Junk.close();
    Click("LblLaunchOnDesktop");
    ExpectShortcutToThisProgram(Desktop());
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(ShellActions, SharedHandlersServeTheirThreeLabelsOnly)
{
    for (const QString& In : {Desktop(), Autostart(), Applications()})
        ASSERT_TRUE(QDir().mkpath(In));
    // The hidden labels cannot be clicked; their handlers still know them.
    Form->LblLaunchOnStartupClick(Label("LblLaunchOnStartup"));
    // The label passed in picks the folder: LblLaunchOnStartup leads to autostart,
    // LblLaunchOnSendTo to applications.
    ExpectShortcutToThisProgram(Autostart());
    Form->LblLaunchOnStartupClick(Label("LblLaunchOnSendTo"));
    ExpectShortcutToThisProgram(Applications());
    EXPECT_TRUE(Shortcut(Desktop()).empty());

    Form->LblOpenStartupClick(Label("LblOpenStartup"));
    Form->LblOpenStartupClick(Label("LblOpenSendTo"));
    // Taking the addresses here also empties the list, so the last check sees just what the
    // foreign senders caused.
    EXPECT_EQ(TOpenedUrls::Instance().Take(),
              QList<QUrl>({QUrl::fromLocalFile(Autostart()), QUrl::fromLocalFile(Applications())}));

    // Any other sender: nothing at all.
    QFile::remove(Autostart() + "/Brambooly.desktop");
    // Both earlier shortcuts are removed, so a file found at the end can only come from a foreign
    // sender.
    QFile::remove(Applications() + "/Brambooly.desktop");
    for (const char* Other : {"LblOpenFolderIn", "Label2", "lblURL"})
        Form->LblLaunchOnStartupClick(Label(Other));
    Form->LblLaunchOnStartupClick(nullptr);
    // LblLaunchOnStartup is served by the other handler, yet must mean nothing to this one.
    for (const char* Other : {"LblLaunchOnDesktop", "LblLaunchOnStartup", "Label3"})
        Form->LblOpenStartupClick(Label(Other));
    for (const QString& In : {Desktop(), Autostart(), Applications()})
        EXPECT_TRUE(QDir(In).isEmpty()) << In.toStdString();
    EXPECT_TRUE(TOpenedUrls::Instance().Take().isEmpty());
}

TEST_F(ShellActions, ShortcutThatCannotBeWrittenShowsTheErrorBox)
{
    // A file where the desktop folder should be.
    QFile Blocker(Desktop());
    // Opening for writing creates the plain file, so a path below it fails with ENOTDIR.
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    // Queued before the click, which does not return while the box is open. The timer fires in the
    // box's own event loop, copies what it shows and accepts it. If no box is up, the copies keep
    // their initial values and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Title = Box->windowTitle();
            Text = Box->text();
            Icon = Box->icon();
            Box->accept();
        }
    });
    Click("LblLaunchOnDesktop");
    EXPECT_EQ(Title, ApplicationTitle());
    // The message names the file that could not be written.
    EXPECT_EQ(Text,
              QStringLiteral("\"%1/Brambooly.desktop\": %2").arg(Desktop(), QString::fromUtf8(std::strerror(ENOTDIR))));
    EXPECT_EQ(Icon, QMessageBox::Critical);
    EXPECT_TRUE(Form->isVisible());
    // No shortcut, so no icon for one either.
    EXPECT_FALSE(QFile::exists(ProgramIconFile()));
}

TEST(ErrorBox, ShownBeforeItsWindowIsCentredOnTheScreen)
{
    QWidget NotYetShown;
    // Centred on this widget, the box would sit near (149, 199). On a screen with 800 by 600
    // available, whose centre is (399, 299), that is 250 + 100 = 350 away, well over the 100
    // allowed below.
    NotYetShown.setGeometry(0, 0, 300, 400);
    QPoint Centre;
    QTimer::singleShot(0, [&] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Centre = Box->geometry().center();
            Box->accept();
        }
    });
    ShowErrorBox(QStringLiteral("The ranking file cannot be read."), &NotYetShown);
    const QPoint ScreenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((Centre - ScreenCentre).manhattanLength(), 100) << Centre.x() << "," << Centre.y();
}

TEST_F(ShellActions, AMissingDesktopFolderIsCreated)
{
    // Confirms that the click itself has to make the folder.
    ASSERT_FALSE(QFileInfo::exists(Desktop()));
    Click("LblLaunchOnDesktop");
    ExpectShortcutToThisProgram(Desktop());
}

// Stands in for the desktop's file manager on the session bus.
class TFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList Shown;

public slots:
    // Q_SCRIPTABLE is needed because the object is registered with its scriptable slots only. The
    // unnamed second string stays in the signature so that it matches the call.
    Q_SCRIPTABLE void ShowItemProperties(const QStringList& Uris, const QString&) { Shown += Uris; }
};

TEST_F(ShellActions, ExeNameAsksTheFileManagerForProperties)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) {
        // The run without a session bus: nothing happens, and nothing is said.
        EXPECT_FALSE(ShowFileProperties(ExecutablePath()));
        Click("LblExeName");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return;
    }
    TFakeFileManager FileManager;
    // Succeeds only while no other program on the bus owns the name, so this branch needs a bus
    // without a running file manager.
    ASSERT_TRUE(Bus.registerService("org.freedesktop.FileManager1"));
    ASSERT_TRUE(
        Bus.registerObject("/org/freedesktop/FileManager1", &FileManager, QDBusConnection::ExportScriptableSlots));
    Click("LblExeName");
    // Keeps the event loop running for up to five seconds, since the call may arrive after the
    // click has returned.
    const bool Arrived = QTest::qWaitFor([&] { return !FileManager.Shown.isEmpty(); }, 5000);
    // Object and name are given up before the assertion, which would return at once on failure and
    // leave the name taken for later tests.
    Bus.unregisterObject("/org/freedesktop/FileManager1");
    Bus.unregisterService("org.freedesktop.FileManager1");
    ASSERT_TRUE(Arrived);
    EXPECT_EQ(FileManager.Shown, QStringList({QUrl::fromLocalFile(ExecutablePath()).toString()}));
}

TEST(ShowFileProperties, NoFileManagerStaysSilent)
{
    // With or without a bus, and with no file manager on it, the request
    // ends without a word and without blocking.
    ShowFileProperties("/nonexistent/file");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

#include "ShellActionsTest.moc"
