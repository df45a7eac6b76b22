// The info window on its own: layout, contents, fitting, centring, keys and
// the refresh cycle.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "infowindow/Info.h"
#include "infowindow/InfoSettings.h"
#include "infowindow/SystemInfo.h"
#include "infowindow/VersionInfo.h"
#include "platform/widgets/ProgramPath.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/WindowPlacement.h"
#include "tests/support/DesktopSandbox.h"

namespace {

// Checks the info window from outside: its children are looked up by object name, and their text,
// geometry, focus and accessibility are compared with fixed expectations. Most tests share a
// fixture whose window takes its figures from a callback, so a test sets the next figures, runs
// the timer handler by hand and reads the labels. Building the window already performs one
// refresh, and showing it refits and shifts the panel, so designed positions hold only before it
// is shown. Two tests stand apart from the fixture: one reads the machine's real figures, the
// other opens the window through the program's own entry function.
const char* const HiddenLabels[] = {"LblLaunchOnStartup", "LblOpenStartup", "LblLaunchOnSendTo", "LblOpenSendTo"};

// Passes the length along with the data because a string_view need not end in a NUL.
QString Setting(std::string_view Value) { return QString::fromUtf8(Value.data(), qsizetype(Value.size())); }

// Figures picked for their formatting: exact multiples of 1024, values that must be rounded, and
// one large enough for several thousands separators. The peaks and pools not set here are expected
// to show as 0 KB.
TStatusFigures SampleFigures()
{
    TStatusFigures F;
    F.AvailPhys = 536346624;
    F.TotalPhys = 1073741824;
    F.AvailPageFile = 1024 * 1000;
    F.TotalPageFile = 1024 * 2000;
    // 1536 bytes are 1.5 KB and must show as 2 KB; together with the 1023 bytes below, which show
    // as 1 KB, this rules out plain truncation.
    F.AvailVirtual = 1536;
    F.TotalVirtual = std::uint64_t(1) << 47;
    F.WorkingSetSize = 81920 * 1024;
    F.PeakWorkingSetSize = 90112 * 1024;
    F.PageFaultCount = 12345;
    F.PagefileUsage = 1023;
    F.KernelSeconds = 1;
    F.UserSeconds = 2;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 1:02:05, so the padding of
    // minutes and seconds is tested too.
    F.ProcessSeconds = 3725;
    return F;
}

// The order of the members matters. Building Form calls the callback, which uses the members
// declared above it, so these must be initialised first; and since Form is declared last it is
// destroyed first, while what the callback refers to still exists.
class InfoWindow : public testing::Test {
protected:
    // The body runs after Form is built, so the timer can be found by now. During the refresh made
    // by construction the pointer is still null.
    InfoWindow() { RefreshTimer = Timer(); }
    // GoogleTest calls this after the fixture's constructor, so the window already exists when the
    // home folder is emptied.
    void SetUp() override { ClearTestHome(); }

    // Uses EXPECT because an ASSERT can only stand in a function returning void. A misspelt name
    // is reported with the name itself.
    TLabel* Label(const char* Name) const
    {
        TLabel* Found = Form->findChild<TLabel*>(Name);
        EXPECT_NE(Found, nullptr) << Name;
        return Found;
    }
    QString Caption(const char* Name) const { return Label(Name)->text(); }
    QWidget* Panel() const { return Form->findChild<QWidget*>("PnlBack"); }
    QTimer* Timer() const { return Form->findChild<QTimer*>("Timer1"); }

    // Waits for exposure because the tests go on to read fitted geometry, grab pixels or send keys
    // to the native window.
    void Show()
    {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // The box of the panel's children that are shown.
    QRect VisibleBox() const
    {
        // Starts as a null rectangle, which leaves no trace in a union, so the result is exactly
        // the box of the visible children. Before the window is shown no child counts as visible
        // and the box stays null.
        QRect Box;
        for (QWidget* Child : Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (Child->isVisible())
                Box |= Child->geometry();
        return Box;
    }

    // What the callback returns at the next refresh. A change reaches the labels only once
    // Timer1Timer has run.
    TStatusFigures Next = SampleFigures();
    int Refreshes = 0;
    // Latches: once a refresh has found the timer running it stays true, so checking it at the end
    // covers every refresh so far.
    bool TimerRanDuringRefresh = false;
    // Known once the window is built; the first refresh runs while it is.
    QTimer* RefreshTimer = nullptr;
    std::unique_ptr<TInfoForm> Form = std::make_unique<TInfoForm>([this] {
        ++Refreshes;
        // The null check is for the refresh made during construction, when the timer is not yet
        // known.
        if (RefreshTimer && RefreshTimer->isActive())
            TimerRanDuringRefresh = true;
        return Next;
    });
};

TEST_F(InfoWindow, CaptionNamesProgramVersionAndWindow)
{
    EXPECT_EQ(Form->objectName().toStdString(), "InfoForm");
    EXPECT_EQ(Form->windowTitle().toStdString(), "Brambooly - Ver.0.7.6.23 InfoForm");
}

// The window is never shown here, so the texts must come from construction alone.
TEST_F(InfoWindow, CreationFillsTheLabels)
{
    // Filled by the call below. It must not be empty, or the comparison with the label would also
    // pass when both lookups had failed.
    QString Description;
    GetVersionInfoValue("FileDescription", ExecutablePath(), Description);
    ASSERT_FALSE(Description.isEmpty());
    EXPECT_EQ(Caption("LblFileDescription"), Description);
    EXPECT_EQ(Caption("LblExeName").toStdString(), "Brambooly");
    EXPECT_EQ(Caption("LblExeVersion").toStdString(), "Ver.0.7.6.23");
    EXPECT_EQ(Caption("LblOsVersion"), GetOSVersionText());
    EXPECT_EQ(Caption("lblComment"), Setting(InfoSettings::CreditNote));
    EXPECT_EQ(Caption("lblURL"), Setting(InfoSettings::HomePage));
    EXPECT_EQ(Caption("lblMail"), Setting(InfoSettings::MailAddress));
    EXPECT_EQ(Caption("Label1"), "(" + Setting(InfoSettings::Handle) + ")");
    EXPECT_EQ(Label("Label1")->toolTip(), Setting(InfoSettings::SearchAddress));

    // The sample figures as shown: 536346624 / 1024 = 523,776 KB, and 2^47 / 2^10 = 2^37 =
    // 137,438,953,472 KB.
    const std::pair<const char*, const char*> Lines[] = {
        {"LblPhys", "Free Physical Memory:523,776 KB; Total:1,048,576 KB"},
        {"LblPageFile", "Free Paging File:1,000 KB; Total:2,000 KB"},
        {"LblVirtual", "Free Virtual Memory:2 KB; Total:137,438,953,472 KB"},
        {"LblWorkingSetSize", "Memory Usage:81,920 KB; Peak:90,112 KB"},
        {"LblPageFaultCount", "Page Fault:12,345"},
        {"LblPagefileUsage", "Pagefile Usage:1 KB; Peak:0 KB"},
        {"LblPagedPoolUsage", "Paged Pool Usage:0 KB; Peak:0 KB"},
        {"LblNonPagedPoolUsage", "NonPaged Pool Usage:0 KB; Peak:0 KB"},
        {"LblProcessTime", "Kernel:0:00:01; User:0:00:02; Process:1:02:05"},
    };
    for (const auto& [Name, Text] : Lines)
        EXPECT_EQ(Caption(Name).toStdString(), Text);
    // Construction must ask for the figures once only; the later counts of refreshes build on this
    // 1.
    EXPECT_EQ(Refreshes, 1);
}

// Built without a callback, so the figures are those of the running system. Their values are
// unknown, and only the shape of each line can be checked, apart from the pool lines, which are
// fixed at 0 KB.
TEST(InfoWindowFigures, RealFiguresFillEveryLine)
{
    TInfoForm Form;
    const QString Size = QStringLiteral("[0-9,]+ KB");
    const std::pair<const char*, QString> Lines[] = {
        {"LblPhys", "Free Physical Memory:" + Size + "; Total:" + Size},
        {"LblPageFile", "Free Paging File:" + Size + "; Total:" + Size},
        {"LblVirtual", "Free Virtual Memory:" + Size + "; Total:" + Size},
        {"LblWorkingSetSize", "Memory Usage:" + Size + "; Peak:" + Size},
        {"LblPageFaultCount", "Page Fault:[0-9,]+"},
        {"LblPagefileUsage", "Pagefile Usage:" + Size + "; Peak:" + Size},
        {"LblPagedPoolUsage", "Paged Pool Usage:0 KB; Peak:0 KB"},
        {"LblNonPagedPoolUsage", "NonPaged Pool Usage:0 KB; Peak:0 KB"},
        {"LblProcessTime", "Kernel:\\d+:\\d\\d:\\d\\d; User:\\d+:\\d\\d:\\d\\d; Process:\\d+:\\d\\d:\\d\\d"},
    };
    for (const auto& [Name, Pattern] : Lines) {
        const QString Text = Form.findChild<TLabel*>(Name)->text();
        // The anchors make the pattern cover the whole caption, so stray text before or after it
        // fails.
        EXPECT_TRUE(QRegularExpression("^" + Pattern + "$").match(Text).hasMatch()) << Text.toStdString();
    }
    // The pattern above also accepts zeros, so a working set that was never read has to be ruled
    // out separately.
    EXPECT_NE(Form.findChild<TLabel*>("LblWorkingSetSize")->text(), "Memory Usage:0 KB; Peak:0 KB");
    // A peak is never below the figure it is the peak of.
    const QString Pagefile = Form.findChild<TLabel*>("LblPagefileUsage")->text();
    const QRegularExpressionMatch Figures =
        QRegularExpression("^Pagefile Usage:([0-9,]+) KB; Peak:([0-9,]+) KB$").match(Pagefile);
    ASSERT_TRUE(Figures.hasMatch()) << Pagefile.toStdString();
    // The separators are removed first because toULongLong does not accept them: "1,024" would
    // give 0, while "1024" gives 1024. Capture 2 is the peak and capture 1 the current use.
    EXPECT_GE(Figures.captured(2).remove(u',').toULongLong(), Figures.captured(1).remove(u',').toULongLong());
}

// One expected label. Place is relative to the panel, FontHeight is in pixels, and Link means that
// the pointing hand cursor is expected.
struct TComponent {
    const char* Name;
    QPoint Place;
    int FontHeight;
    bool Bold;
    bool Underlined;
    QColor Colour;
    bool Link;
};

const QColor Teal(0, 128, 128), Green(0, 128, 0), Navy(0, 0, 128), Maroon(128, 0, 0), WindowText(Qt::black);

TEST_F(InfoWindow, ComponentsInTheirPlacesFontsAndColours)
{
    // The order of the rows is part of the test: it must be the order in which the labels were
    // created. The places are the designed ones, which hold because the window is not shown here.
    const TComponent Components[] = {
        {"LblExeName", {56, 16}, 27, false, false, WindowText, true},
        {"lblComment", {56, 64}, 13, false, false, WindowText, false},
        {"LblOsVersion", {16, 184}, 13, false, false, Teal, false},
        {"LblPhys", {16, 200}, 13, false, false, Teal, false},
        {"LblExeVersion", {56, 48}, 13, false, false, WindowText, false},
        {"lblURL", {56, 88}, 13, false, true, Navy, true},
        {"lblMail", {56, 104}, 13, false, true, Navy, true},
        {"LblLaunchOnStartup", {104, 216}, 13, false, true, Maroon, true},
        {"LblOpenStartup", {288, 216}, 13, false, true, Maroon, true},
        {"LblLaunchOnDesktop", {56, 144}, 13, false, true, Maroon, true},
        {"LblOpenFolderIn", {56, 128}, 13, false, true, Maroon, true},
        {"LblLaunchOnSendTo", {104, 232}, 13, false, true, Maroon, true},
        {"LblOpenSendTo", {288, 232}, 13, false, true, Maroon, true},
        {"Label1", {224, 88}, 13, false, true, Navy, true},
        {"LblFileDescription", {56, 6}, 12, false, false, WindowText, false},
        {"Label2", {8, 168}, 13, true, false, Teal, false},
        {"Label3", {8, 248}, 13, true, false, Green, false},
        {"LblPageFile", {16, 216}, 13, false, false, Teal, false},
        {"LblVirtual", {16, 232}, 13, false, false, Teal, false},
        {"LblWorkingSetSize", {16, 264}, 13, false, false, Green, false},
        {"LblPageFaultCount", {16, 280}, 13, false, false, Green, false},
        {"LblPagefileUsage", {16, 296}, 13, false, false, Green, false},
        {"LblPagedPoolUsage", {16, 312}, 13, false, false, Green, false},
        {"LblNonPagedPoolUsage", {16, 328}, 13, false, false, Green, false},
        {"LblProcessTime", {16, 344}, 13, false, false, Green, false},
    };
    // The panel's children in the order they were made, the icon first.
    QStringList Order;
    // children() lists the child objects in the order they were added and includes anything that
    // is not a label, so an extra child fails the comparison as well.
    for (QObject* Child : Panel()->children())
        Order << Child->objectName();
    QStringList Expected{"AppIcon"};
    for (const TComponent& C : Components)
        Expected << C.Name;
    EXPECT_EQ(Order, Expected);

    for (const TComponent& C : Components) {
        SCOPED_TRACE(C.Name);
        const TLabel* L = Label(C.Name);
        EXPECT_EQ(L->pos(), C.Place);
        EXPECT_EQ(L->font().pixelSize(), C.FontHeight);
        EXPECT_EQ(L->font().bold(), C.Bold);
        EXPECT_EQ(L->font().underline(), C.Underlined);
        EXPECT_EQ(L->FontColor(), C.Colour);
        EXPECT_EQ(L->cursor().shape(), C.Link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // One line, sized to its text.
        EXPECT_EQ(L->width(), L->fontMetrics().horizontalAdvance(L->text()));
    }
    // The home page and the handle share a line.
    EXPECT_LT(Label("lblURL")->geometry().right(), Label("Label1")->x());
    EXPECT_EQ(Label("LblExeName")->font().family().toStdString(), "Arial");
    // A font reports the family that was asked for, even where another is drawn in its place, so
    // this does not depend on the fonts installed.
    EXPECT_EQ(Label("LblFileDescription")->font().families().front().toStdString(), "Tahoma");
    EXPECT_EQ(Form->font().family().toStdString(), "Arial");
    EXPECT_EQ(Form->font().pixelSize(), 13);
    const auto* Icon = Form->findChild<TImage*>("AppIcon");
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->geometry(), QRect(8, 8, 32, 32));
    // The designed place, with a border around the panel. Once shown, the panel moves to (0, 0)
    // and the window shrinks to its size.
    EXPECT_EQ(Panel()->geometry(), QRect(8, 8, 329, 401));
    EXPECT_EQ(Panel()->palette().color(QPalette::Window), QColor(Qt::white));
}

// Refreshes twice after showing, the second time with a total 1000 times larger, so that the line
// grows and the window is refitted; neither step may bring a hidden label up.
TEST_F(InfoWindow, HiddenLabelsStayHidden)
{
    Show();
    Form->Timer1Timer();
    Next.TotalPhys *= 1000;
    Form->Timer1Timer();
    for (const char* Name : HiddenLabels)
        EXPECT_FALSE(Label(Name)->isVisible()) << Name;
    // Guards the check above: in a window that is not on screen every label would count as hidden.
    for (const char* Name : {"LblLaunchOnDesktop", "LblOpenFolderIn", "LblPhys", "LblFileDescription"})
        EXPECT_TRUE(Label(Name)->isVisible()) << Name;
}

TEST_F(InfoWindow, ShowingFitsPanelAndWindowToTheVisibleLines)
{
    // Short lines, so that the hidden labels reach further right than any
    // visible one.
    Next = TStatusFigures{};
    // Brings the zero figures into the labels before the window is shown, so the first fit already
    // works with short lines.
    Form->Timer1Timer();
    // The system's name is written only at creation, so a refresh would not shorten it; it has to
    // be replaced by hand.
    Label("LblOsVersion")->SetCaption("Linux");
    Show();
    const QRect Box = VisibleBox();
    // The fit leaves a margin of 10 pixels on each side, hence the 20 added to the width and
    // height below.
    EXPECT_EQ(Box.topLeft(), QPoint(10, 10));
    EXPECT_EQ(Panel()->geometry(), QRect(0, 0, Box.width() + 20, Box.height() + 20));
    EXPECT_EQ(Form->size(), Panel()->size());
    // Every child moved by the same amount, the hidden ones too.
    EXPECT_EQ(Label("LblFileDescription")->pos(), QPoint(58, 10));
    // The shift is 2 right and 4 down: the designed box starts at x 8 and y 6 and must start at 10
    // and 10. So (8, 168) becomes (10, 172), and the hidden label at (288, 232) becomes (290,
    // 236).
    EXPECT_EQ(Label("Label2")->pos(), QPoint(10, 172));
    EXPECT_EQ(Label("LblProcessTime")->pos(), QPoint(18, 348));
    EXPECT_EQ(Label("LblOpenSendTo")->pos(), QPoint(290, 236));
    // The last line starts at 348 and is 16 high, so it ends at 364; the margin of 10 makes 374.
    EXPECT_EQ(Panel()->height(), 374);
    // Hidden labels do not count: the box ends at the widest visible line.
    int Right = 0;
    for (QWidget* Child : Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Child->isVisible())
            Right = std::max(Right, Child->geometry().right() + 1);
    // A precondition: a hidden label must reach further right than the visible ones, or the width
    // below would be the same whether or not hidden labels were counted.
    ASSERT_LT(Right, Label("LblOpenStartup")->geometry().right() + 1);
    EXPECT_EQ(Panel()->width(), Right + 10);
}

// The position is compared as well as the width: a refit while the window is open keeps the
// top-left corner and does not centre the window again.
TEST_F(InfoWindow, ALineThatGrowsOrShrinksRefitsTheWindow)
{
    Show();
    const QPoint Corner = Form->pos();
    const int Before = Form->width();
    // 2^60 bytes are 2^50 KB, 1,125,899,906,842,624 with its separators, which should make this
    // the widest line.
    Next.TotalPhys = std::uint64_t(1) << 60;
    Next.AvailPhys = std::uint64_t(1) << 59;
    Form->Timer1Timer();
    const TLabel* Phys = Label("LblPhys");
    ASSERT_GT(Phys->geometry().right() + 1 + 10, Before) << "the test line is not the widest";
    // QRect's right() is the last column inside the rectangle, so 1 is added to get the edge, then
    // the margin of 10.
    EXPECT_EQ(Form->width(), Phys->geometry().right() + 1 + 10);
    EXPECT_EQ(Panel()->width(), Form->width());
    EXPECT_EQ(Form->pos(), Corner);
    Next = SampleFigures();
    Form->Timer1Timer();
    // With the first figures back the width must be the first one too, so the fit may shrink and
    // not only grow.
    EXPECT_EQ(Form->width(), Before);
    EXPECT_EQ(Form->pos(), Corner);
}

TEST_F(InfoWindow, FixedSizeWithoutMinimiseOrMaximise)
{
    Show();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(Form->minimumSize(), Form->size());
    EXPECT_EQ(Form->maximumSize(), Form->size());
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(InfoWindow, PanelCoversTheWholeClientArea)
{
    Show();
    // A strip the panel failed to cover would show the window's own background, most likely at a
    // corner, so the four corner pixels must have the panel's white.
    const QImage Shot = Form->grab().toImage();
    for (const QPoint Corner : {QPoint(0, 0), QPoint(Shot.width() - 1, 0), QPoint(0, Shot.height() - 1),
                                QPoint(Shot.width() - 1, Shot.height() - 1)})
        EXPECT_EQ(Shot.pixelColor(Corner), QColor(Qt::white)) << Corner.x() << "," << Corner.y();
}

TEST_F(InfoWindow, AnyKeyButTheActionKeysCloses)
{
    // Return and Space close it too while no action has the focus. Shift
    // alone does not: it is half of Shift+Tab.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> Keys[] = {
        {Qt::Key_A, Qt::NoModifier},     {Qt::Key_A, Qt::ShiftModifier},   {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},  {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_F1, Qt::NoModifier},     {Qt::Key_Q, Qt::ControlModifier},
    };
    for (const auto& [Key, Modifiers] : Keys) {
        SCOPED_TRACE(QKeySequence(Key).toString().toStdString());
        // The key of the round before closed the window, so it is shown again. Closing only hides
        // it here: the same object serves every round.
        Show();
        // Sent to the native window and not to a widget, so the key takes the normal route through
        // Qt, including the choice of the focused widget.
        QTest::keyPress(Form->windowHandle(), Key, Modifiers);
        EXPECT_FALSE(Form->isVisible());
    }
}

TEST_F(InfoWindow, TabWalksTheShownActionsAndReturnPressesTheFocusedOne)
{
    Show();
    // Presses the key and returns the name of the widget that then has the focus, or an empty
    // string if none has. Qt reports Shift+Tab as Backtab with Shift held, which is imitated here.
    const auto Tab = [&](Qt::Key Key) {
        QTest::keyPress(Form->windowHandle(), Key, Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        return Form->focusWidget() ? Form->focusWidget()->objectName().toStdString() : std::string();
    };
    // From the top down; the hidden shortcut labels are never reached.
    for (const char* Name :
         {"LblExeName", "lblURL", "Label1", "lblMail", "LblOpenFolderIn", "LblLaunchOnDesktop", "LblExeName"})
        EXPECT_EQ(Tab(Qt::Key_Tab), Name);
    // From the first action, Backtab must wrap round to the last one, as Tab wrapped from the last
    // to the first above.
    EXPECT_EQ(Tab(Qt::Key_Backtab), "LblLaunchOnDesktop");
    EXPECT_EQ(Tab(Qt::Key_Backtab), "LblOpenFolderIn");
    EXPECT_EQ(Tab(Qt::Key_Backtab), "lblMail");
    EXPECT_EQ(Tab(Qt::Key_Backtab), "Label1");
    EXPECT_EQ(Tab(Qt::Key_Backtab), "lblURL");
    // The focused link shows a dotted frame along its top; the one it left
    // shows none (the keyboard's focus is only where the window is active).
    const auto FramePixels = [this](const char* Name) {
        // Counts the pixels of the top row that have the label's font colour. The text is assumed
        // to leave that row free, so a count above zero means a frame.
        const QImage Shot = Label(Name)->grab().toImage();
        int Count = 0;
        for (int X = 0; X < Shot.width(); ++X)
            Count += Shot.pixelColor(X, 0) == Label(Name)->FontColor();
        return Count;
    };
    // Some desktops do not activate a test's window, and then no frame is expected, so this half
    // is checked only when the window is active.
    if (Form->isActiveWindow()) {
        EXPECT_GT(FramePixels("lblURL"), 0);
    }
    // Label1 had the focus just before lblURL, so a frame that was not erased would show up here.
    EXPECT_EQ(FramePixels("Label1"), 0);
    // Drops addresses recorded by earlier tests, so that each press below must account for exactly
    // one.
    TOpenedUrls::Instance().Take();
    for (const Qt::Key Press : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyPress(Form->windowHandle(), Press);
        // The same two keys close the window when no action has the focus; with one focused they
        // press it and the window stays open.
        EXPECT_TRUE(Form->isVisible());
        const QList<QUrl> Opened = TOpenedUrls::Instance().Take();
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(Opened[0].toString(), Setting(InfoSettings::HomePage));
    }
    QTest::keyPress(Form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
}

// As a screen reader reads it: the links are links whose press or jump does
// what a click does, the other labels plain text, and the labels never shown
// are not in the window's tree at all.
TEST_F(InfoWindow, ScreenReaderFindsTheShownLinksAndNoHiddenLabel)
{
    Show();
    // The panel's interface is queried, as the labels are its direct children and so should be
    // listed there.
    QAccessibleInterface* const Pane = QAccessible::queryAccessibleInterface(Panel());
    ASSERT_NE(Pane, nullptr);
    std::map<std::string, QAccessibleInterface*> Listed;
    for (int Index = 0; Index < Pane->childCount(); ++Index) {
        QAccessibleInterface* const Child = Pane->child(Index);
        ASSERT_NE(Child, nullptr);
        // child() and indexOfChild() must agree with each other, which matters once hidden labels
        // are left out and the list no longer matches the widget's own children.
        EXPECT_EQ(Pane->indexOfChild(Child), Index);
        Listed[Child->object()->objectName().toStdString()] = Child;
    }
    for (const char* Name : HiddenLabels) {
        EXPECT_EQ(Listed.count(Name), 0u) << Name;
        // Being absent from the list is not enough: asked directly about a hidden label, the panel
        // must also deny having it.
        EXPECT_EQ(Pane->indexOfChild(QAccessible::queryAccessibleInterface(Label(Name))), -1) << Name;
    }
    const char* const Links[] = {"LblExeName", "lblURL", "Label1", "lblMail", "LblOpenFolderIn", "LblLaunchOnDesktop"};
    for (const char* Name : Links) {
        SCOPED_TRACE(Name);
        ASSERT_EQ(Listed.count(Name), 1u);
        EXPECT_EQ(Listed[Name]->role(), QAccessible::Link);
        EXPECT_EQ(Listed[Name]->text(QAccessible::Name), Caption(Name));
        ASSERT_NE(Listed[Name]->actionInterface(), nullptr);
        // The order is compared too: press first, then jump.
        EXPECT_EQ(Listed[Name]->actionInterface()->actionNames(),
                  QStringList({QAccessibleActionInterface::pressAction(), QStringLiteral("jump")}));
    }
    for (const char* Name : {"lblComment", "LblPhys", "Label2"}) {
        ASSERT_EQ(Listed.count(Name), 1u) << Name;
        EXPECT_EQ(Listed[Name]->role(), QAccessible::StaticText) << Name;
        // Plain labels still have an action interface; it just offers no action.
        EXPECT_TRUE(Listed[Name]->actionInterface()->actionNames().isEmpty()) << Name;
    }
    TOpenedUrls::Instance().Take();
    for (const QString& Action : {QAccessibleActionInterface::pressAction(), QStringLiteral("jump")}) {
        Listed["lblURL"]->actionInterface()->doAction(Action);
        const QList<QUrl> Opened = TOpenedUrls::Instance().Take();
        ASSERT_EQ(Opened.size(), 1) << Action.toStdString();
        EXPECT_EQ(Opened[0].toString(), Setting(InfoSettings::HomePage));
    }
    // A hidden link offers nothing to press.
    QAccessibleInterface* const Hidden = QAccessible::queryAccessibleInterface(Label("LblOpenStartup"));
    EXPECT_TRUE(Hidden->actionInterface()->actionNames().isEmpty());
}

TEST_F(InfoWindow, TimerRefreshesWithItselfStopped)
{
    EXPECT_EQ(Timer()->interval(), 500);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_FALSE(Timer()->isSingleShot());
    Next.PageFaultCount = 54321;
    // Called directly, with no event loop running in between, so the timer cannot add a refresh of
    // its own: one from creation and this one make 2.
    Form->Timer1Timer();
    EXPECT_EQ(Refreshes, 2);
    // The timer was active before the call, so a false here means the handler stopped it before
    // asking for figures; the next line checks that it was started again.
    EXPECT_FALSE(TimerRanDuringRefresh);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Caption("LblPageFaultCount").toStdString(), "Page Fault:54,321");
    // Set once at creation, not refreshed.
    Label("LblOsVersion")->SetCaption("changed");
    Form->Timer1Timer();
    EXPECT_EQ(Caption("LblOsVersion").toStdString(), "changed");
}

TEST_F(InfoWindow, TheTimerDrivesTheRefresh)
{
    Show();
    QSignalSpy Ticks(Timer(), &QTimer::timeout);
    // The limit is ten times the 500 ms interval, to allow for a slow machine.
    ASSERT_TRUE(Ticks.wait(5000));
    // Each tick must cause exactly one refresh, on top of the one made at creation.
    EXPECT_EQ(Refreshes, 1 + Ticks.count());
}

TEST_F(InfoWindow, HintIsNeverShown)
{
    Show();
    TLabel* Handle = Label("Label1");
    // Imitates the mouse resting on the label. Label1 is used because it does carry a tooltip
    // text, so a missing hint cannot be due to an empty one.
    QHelpEvent Hint(QEvent::ToolTip, QPoint(2, 2), Handle->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Handle, &Hint);
    EXPECT_FALSE(QToolTip::isVisible());
}

// Where the program's windows open: at the designed size when made, and at
// the fitted size once shown.
TEST_F(InfoWindow, CentredOnTheWorkAreaAtTheDesignedSizeThenAtTheShownOne)
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    // Computed anew at each call, since the frame's size changes between the two checks. It uses
    // the same screen's work area and scale, and the shared placement function.
    const auto Centred = [&] {
        return PlacedFrameTopLeft(Screen->availableGeometry(), Form->frameGeometry().size(), 0,
                                  Screen->devicePixelRatio());
    };
    EXPECT_EQ(Form->size(), QSize(357, 423));
    EXPECT_EQ(Form->frameGeometry().topLeft(), Centred());
    Show();
    // Showing must really change the size, or the second check would only repeat the first.
    EXPECT_NE(Form->size(), QSize(357, 423));
    EXPECT_EQ(Form->frameGeometry().topLeft(), Centred());
}

TEST(ShowInfoWindow, ReturnsAtOnceWithTheWindowModalUntilAKeyThenDestroyed)
{
    // Nothing runs a nested loop: the window is up when the call returns.
    ShowInfoWindow();
    QWidget* Shown = QApplication::activeModalWidget();
    // The cast identifies the window's type and also fails if no modal window is up, since a null
    // pointer stays null.
    ASSERT_NE(qobject_cast<TInfoForm*>(Shown), nullptr);
    EXPECT_EQ(Shown->windowTitle().toStdString(), "Brambooly - Ver.0.7.6.23 InfoForm");
    EXPECT_TRUE(Shown->isModal());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Shown));
    QTest::keyPress(Shown->windowHandle(), Qt::Key_A);
    // Deferred deletion normally waits for the event loop to regain control, which does not happen
    // inside the test, so the pending deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searches the top-level widgets instead of using Shown, which may no longer be dereferenced.
    // A window that was merely hidden would still be in this list.
    for (QWidget* Window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TInfoForm*>(Window), nullptr);
}

} // namespace
