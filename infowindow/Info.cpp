#include "infowindow/Info.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "infowindow/InfoSettings.h"
#include "infowindow/ShellLinks.h"
#include "infowindow/SizeFormat.h"
#include "infowindow/SystemInfo.h"
#include "infowindow/TaskbarButtons.h"
#include "infowindow/VersionInfo.h"
#include "platform/widgets/AccessibleWidgets.h"
#include "platform/widgets/ApplicationTitle.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/LayoutFonts.h"
#include "platform/widgets/LayoutLook.h"
#include "platform/widgets/PathBytes.h"
#include "platform/widgets/ProgramPath.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui_Info.h"

namespace {

constexpr int Timer1Interval = 500;

QString Setting(std::string_view Value) { return QString::fromUtf8(Value.data(), qsizetype(Value.size())); }

// Read through the program's own file, whatever bytes its path holds.
QString VersionValue(const char* Key)
{
    QString Value;
    GetVersionInfoValue(QString::fromLatin1(Key), ExecutableFileToRead(), Value);
    return Value;
}

// Shown for a path the folder actions cannot use, in place of acting on
// some other folder.
[[noreturn]] void ThrowUnknownFolder()
{
    throw std::runtime_error("The folder this program is installed in cannot be told: the system does not give "
                             "its path.");
}

[[noreturn]] void ThrowPathNotText(const QByteArray& Path)
{
    throw std::runtime_error(QStringLiteral("The shortcut cannot be created: the program's path \"%1\" is not valid "
                                            "UTF-8, and a desktop entry can only hold UTF-8 text.")
                                 .arg(QString::fromUtf8(Path))
                                 .toStdString());
}

// The window the info window belongs to: the active one (the main window,
// whose button opened it), or the first one on screen when none is active,
// as on a display without a window manager.
QWidget* OwnerWindow()
{
    if (QWidget* Active = QApplication::activeWindow())
        return Active;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (Widget->isVisible() && Widget->windowType() == Qt::Window)
            return Widget;
    return nullptr;
}

// The program gives its icon to its main window; a window without an icon
// of its own shows the application's.
QIcon ApplicationIcon()
{
    const QWidget* Owner = OwnerWindow();
    return Owner ? Owner->windowIcon() : QApplication::windowIcon();
}

QString WithoutFirstMicrosoft(QString Text)
{
    const qsizetype At = Text.indexOf(QLatin1String("Microsoft "));
    if (At >= 0)
        Text.remove(At, qsizetype(sizeof("Microsoft ") - 1));
    return Text;
}

// The subject names the executable; it is percent-encoded so that a '&', '#'
// or '?' in a renamed file cannot add fields (an attachment, say) to the mail.
QString MailLink(const QString& Address, const QString& FileName)
{
    const QString Subject = QStringLiteral("from [%1] user").arg(FileName);
    return QStringLiteral("mailto:") + Address + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(Subject));
}

std::int64_t Widened(std::uint64_t Count)
{
    return std::int64_t(std::min<std::uint64_t>(Count, std::numeric_limits<std::int64_t>::max()));
}

QString Kilobytes(std::uint64_t Count) { return FormatByteSize(suKilobytes, Widened(Count)); }

QString Line(const char* Format, std::uint64_t Value, std::uint64_t Peak)
{
    return QString::fromLatin1(Format).arg(Kilobytes(Value), Kilobytes(Peak));
}

// The top-level windows of the program other than Form.
QList<QWindow*> ProgramWindows(const QWidget* Form)
{
    QList<QWindow*> Windows;
    for (QWidget* Widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType Type = Widget->windowType();
        if (Widget != Form && Widget->isVisible() && Widget->windowHandle() &&
            (Type == Qt::Window || Type == Qt::Dialog))
            Windows.append(Widget->windowHandle());
    }
    return Windows;
}

} // namespace

void ShowInfoWindow()
{
    QWidget* const Owner = OwnerWindow();
    // Modal, but shown without a nested loop: the press that opened it ends
    // at once, so nothing that pressed it (a screen reader among them) waits
    // for the window to close. It goes away with its closing.
    auto* const Form = new TInfoForm();
    Form->setAttribute(Qt::WA_DeleteOnClose);
    Form->setWindowModality(Qt::ApplicationModal);
    // Kept above its owner and off the taskbar by the window manager, the
    // way an owned window is; the owner does not own the object.
    if (Owner && Owner->windowHandle()) {
        Form->winId();
        Form->windowHandle()->setTransientParent(Owner->windowHandle());
    }
    Form->show();
}

TInfoForm::TInfoForm(TFigureSource Figures)
    : Ui(std::make_unique<Ui::InfoForm>()), Figures(std::move(Figures)), Opener(QApplication::focusWidget())
{
    SetUpLayout();
    FormCreate();
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::SetUpLayout()
{
    // Before any widget exists: a screen reader reads the links as links.
    InstallAccessibleWidgets();
    Ui->setupUi(this);
    PinLayoutPalette(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The window never erases its background: the panel covers it.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplyLayoutFontHeights(this);
    // The description is Japanese: the layout's Tahoma for its Latin letters,
    // a Japanese face for the rest.
    QFont DescriptionFont = Ui->LblFileDescription->font();
    DescriptionFont.setFamilies({DescriptionFont.family(), QStringLiteral("IPAGothic")});
    Ui->LblFileDescription->setFont(DescriptionFont);
    Ui->lblComment->setText(Setting(InfoSettings::CreditNote));
    Ui->lblURL->setText(Setting(InfoSettings::HomePage));
    Ui->lblMail->setText(Setting(InfoSettings::MailAddress));
    Ui->Label1->setText(QStringLiteral("(%1)").arg(Setting(InfoSettings::Handle)));
    // The hint only carries the search address; the window never shows it.
    Ui->Label1->setToolTip(Setting(InfoSettings::SearchAddress));
    TLabel::FitAll(this);
    setFixedSize(size());
    ConnectClicks();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Timer1Interval);
    connect(Timer1, &QTimer::timeout, this, &TInfoForm::Timer1Timer);
    Timer1->start();
}

void TInfoForm::ConnectClicks()
{
    using THandler = void (TInfoForm::*)(QObject*);
    // In Tab's order, from the top down as the window shows them; Tab passes
    // over the hidden ones, as over any hidden widget.
    const std::pair<TLabel*, THandler> Links[] = {
        {Ui->LblExeName, &TInfoForm::LblExeNameClick},
        {Ui->lblURL, &TInfoForm::lblURLClick},
        {Ui->Label1, &TInfoForm::Label1Click},
        {Ui->lblMail, &TInfoForm::lblMailClick},
        {Ui->LblOpenFolderIn, &TInfoForm::LblOpenStartupClick},
        {Ui->LblLaunchOnDesktop, &TInfoForm::LblLaunchOnStartupClick},
        {Ui->LblLaunchOnStartup, &TInfoForm::LblLaunchOnStartupClick},
        {Ui->LblOpenStartup, &TInfoForm::LblOpenStartupClick},
        {Ui->LblLaunchOnSendTo, &TInfoForm::LblLaunchOnStartupClick},
        {Ui->LblOpenSendTo, &TInfoForm::LblOpenStartupClick},
    };
    QWidget* Previous = nullptr;
    for (const auto& [Link, Handler] : Links) {
        Link->setFocusPolicy(Qt::TabFocus);
        connect(Link, &TLabel::clicked, this, [this, Link = Link, Handler = Handler] { (this->*Handler)(Link); });
        if (Previous)
            setTabOrder(Previous, Link);
        Previous = Link;
    }
    // The handle's hint only carries the search address: hints are off in
    // this window.
    Ui->Label1->installEventFilter(this);
}

void TInfoForm::FormCreate()
{
    SetInfoCaption(this);
    Ui->LblFileDescription->SetCaption(VersionValue("FileDescription"));
    Ui->LblExeName->SetCaption(ExecutableFileName());
    ProgramIcon = ApplicationIcon();
    Ui->AppIcon->SetPicture(ProgramIcon.pixmap(Ui->AppIcon->size(), 1.0).toImage());
    UpdateStatus();
    Ui->LblOsVersion->SetCaption(WithoutFirstMicrosoft(GetOSVersionText()));
    Ui->LblExeVersion->SetCaption(QStringLiteral("Ver.") + VersionValue("FileVersion"));
    AutoSizing = true;
    CenterOnWorkArea(this);
}

void TInfoForm::FormShow()
{
    TaskbarHider = std::make_unique<TTaskbarButtonHider>(ProgramWindows(this) << windowHandle());
}

void TInfoForm::FormPaint()
{
    QPainter Canvas(this);
    Canvas.setBrush(Qt::black);
    Canvas.drawRect(QRect(pos(), size()).adjusted(0, 0, -1, -1));
}

void TInfoForm::FormKeyDown() { close(); }

void TInfoForm::Timer1Timer()
{
    Timer1->stop();
    UpdateStatus();
    Timer1->start();
}

void TInfoForm::UpdateStatus()
{
    const TStatusFigures F = Figures();
    // A line is formatted, measured and drawn anew only when its figures
    // changed: from one refresh to the next most of them stand still.
    const auto Changed = [&F, Old = ShownFigures ? &*ShownFigures : nullptr](auto... Fields) {
        return !Old || ((F.*Fields != Old->*Fields) || ...);
    };
    using S = TStatusFigures;
    if (Changed(&S::AvailPhys, &S::TotalPhys))
        Ui->LblPhys->SetCaption(Line("Free Physical Memory:%1; Total:%2", F.AvailPhys, F.TotalPhys));
    if (Changed(&S::AvailPageFile, &S::TotalPageFile))
        Ui->LblPageFile->SetCaption(Line("Free Paging File:%1; Total:%2", F.AvailPageFile, F.TotalPageFile));
    if (Changed(&S::AvailVirtual, &S::TotalVirtual))
        Ui->LblVirtual->SetCaption(Line("Free Virtual Memory:%1; Total:%2", F.AvailVirtual, F.TotalVirtual));
    if (Changed(&S::WorkingSetSize, &S::PeakWorkingSetSize))
        Ui->LblWorkingSetSize->SetCaption(Line("Memory Usage:%1; Peak:%2", F.WorkingSetSize, F.PeakWorkingSetSize));
    if (Changed(&S::PageFaultCount))
        Ui->LblPageFaultCount->SetCaption(QStringLiteral("Page Fault:") +
                                          FormatByteSize(suNumber, Widened(F.PageFaultCount)));
    if (Changed(&S::PagefileUsage, &S::PeakPagefileUsage))
        Ui->LblPagefileUsage->SetCaption(Line("Pagefile Usage:%1; Peak:%2", F.PagefileUsage, F.PeakPagefileUsage));
    if (Changed(&S::PagedPoolUsage, &S::PeakPagedPoolUsage))
        Ui->LblPagedPoolUsage->SetCaption(Line("Paged Pool Usage:%1; Peak:%2", F.PagedPoolUsage, F.PeakPagedPoolUsage));
    if (Changed(&S::NonPagedPoolUsage, &S::PeakNonPagedPoolUsage))
        Ui->LblNonPagedPoolUsage->SetCaption(
            Line("NonPaged Pool Usage:%1; Peak:%2", F.NonPagedPoolUsage, F.PeakNonPagedPoolUsage));
    if (Changed(&S::KernelSeconds, &S::UserSeconds, &S::ProcessSeconds))
        Ui->LblProcessTime->SetCaption(
            QStringLiteral("Kernel:%1; User:%2; Process:%3")
                .arg(FormatSeconds(F.KernelSeconds), FormatSeconds(F.UserSeconds), FormatSeconds(F.ProcessSeconds)));
    ShownFigures = F;
    // A line that became wider or narrower while the window is shown.
    if (AutoSizing && Shown)
        FitToContents();
}

void TInfoForm::LblExeNameClick(QObject*)
{
    const QByteArray Program = ExecutablePathBytes();
    if (!Program.isEmpty())
        ShowFileProperties(LocalFileUrl(Program));
}

void TInfoForm::lblURLClick(QObject*) { ShellOpen(Ui->lblURL->text()); }

void TInfoForm::Label1Click(QObject* Sender)
{
    if (const auto* Label = qobject_cast<QWidget*>(Sender))
        ShellOpen(Label->toolTip());
}

void TInfoForm::lblMailClick(QObject*) { ShellOpen(MailLink(Ui->lblMail->text(), ExecutableFileName())); }

void TInfoForm::LblLaunchOnStartupClick(QObject* Sender)
{
    QString Folder;
    if (Sender == Ui->LblLaunchOnDesktop)
        Folder = GetDesktopFolder();
    else if (Sender == Ui->LblLaunchOnStartup)
        Folder = GetStartupFolder();
    else if (Sender == Ui->LblLaunchOnSendTo)
        Folder = GetSendToFolder();
    else
        return;
    ReportingErrors([&] {
        const QByteArray ProgramBytes = ExecutablePathBytes();
        if (ProgramBytes.isEmpty())
            ThrowUnknownFolder();
        const QString Program = PathText(ProgramBytes);
        if (Program.isEmpty())
            ThrowPathNotText(ProgramBytes);
        // An installed program's shortcut shows its installed icon; another
        // gets a copy, written only for a shortcut that was.
        const QString Installed = InstalledIcon(Program, QGuiApplication::desktopFileName(),
                                                QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
        const QString IconFile = Installed.isEmpty() ? ProgramIconFile() : Installed;
        CreateShortcut(Program, Folder, LinkNameOf(Program), IconFile);
        if (Installed.isEmpty())
            SaveProgramIcon(ProgramIcon, IconFile);
    });
}

void TInfoForm::LblOpenStartupClick(QObject* Sender)
{
    if (Sender == Ui->LblOpenFolderIn) {
        ReportingErrors([] {
            const QByteArray Folder = ExecutableFolderBytes();
            // Never the root folder or the current one in its place.
            if (Folder.isEmpty())
                ThrowUnknownFolder();
            ShellOpen(LocalFileUrl(Folder));
        });
    } else if (Sender == Ui->LblOpenStartup) {
        ShellOpen(GetStartupFolder());
    } else if (Sender == Ui->LblOpenSendTo) {
        ShellOpen(GetSendToFolder());
    }
}

// Shown the way the framework showed an error leaving a handler; the window stays open.
void TInfoForm::ReportingErrors(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const std::runtime_error& Error) {
        ShowErrorBox(QString::fromUtf8(Error.what()), this);
    }
}

void TInfoForm::keyPressEvent(QKeyEvent* Event)
{
    // Shift alone waits for the key it shifts: Shift+Tab moves back.
    if (Event->key() != Qt::Key_Shift)
        FormKeyDown();
}

bool TInfoForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip)
        return true;
    return QDialog::eventFilter(Watched, Event);
}

void TInfoForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (Event->spontaneous())
        return;
    Shown = true;
    // No action has the focus until Tab gives it one: a key pressed at once
    // closes the window, as every key but the action keys does.
    setFocus();
    FormShow();
    if (AutoSizing)
        FitToContents();
}

void TInfoForm::hideEvent(QHideEvent* Event)
{
    QDialog::hideEvent(Event);
    if (Event->spontaneous())
        return;
    Shown = false;
    // The program's taskbar button comes back with the window's closing.
    TaskbarHider.reset();
    GiveTheFocusBack();
}

// A window manager need not activate the window this one belonged to when
// it closes (openbox leaves no window active, so nothing has the keyboard):
// the opener's window asks for it once this one is gone.
void TInfoForm::GiveTheFocusBack()
{
    if (!Opener)
        return;
    QTimer::singleShot(0, Opener, [Opener = Opener] {
        Opener->setFocus(Qt::OtherFocusReason);
        Opener->activateWindow();
    });
}

void TInfoForm::paintEvent(QPaintEvent*) { FormPaint(); }

// The box of the panel's visible children comes to lie one border width
// inside the panel, the panel fits that box, and the window's client area
// fits the panel. The window keeps its top-left corner.
void TInfoForm::FitToContents()
{
    QWidget* const Panel = Ui->PnlBack;
    const int Border = Panel->property("borderWidth").toInt();
    const QList<QWidget*> Children = Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QRect Box;
    for (const QWidget* Child : Children)
        if (Child->isVisibleTo(Panel))
            Box |= Child->geometry();
    if (Box.isEmpty())
        return;
    const QPoint Shift = QPoint(Border, Border) - Box.topLeft();
    for (QWidget* Child : Children)
        Child->move(Child->pos() + Shift);
    Panel->setGeometry(0, 0, Box.width() + 2 * Border, Box.height() + 2 * Border);
    setFixedSize(Panel->size());
}

void SetInfoCaption(QWidget* Form)
{
    Form->setWindowTitle(ApplicationTitle() + QStringLiteral(" - ") + QStringLiteral("Ver.") +
                         VersionValue("FileVersion") + u' ' + Form->objectName());
}

void CenterOnWorkArea(QWidget* Form) { (new TWindowPlacer(*Form, TWindowPlacer::wpCentred))->Place(); }
