#include "platform/widgets/AppServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <climits>
#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

#include "platform/TThread.h"
#include "platform/widgets/QuitOnSignals.h"

QString ApplicationTitleFor(const QString& ExecutableFileName)
{
    QString Title = ExecutableFileName.section(QLatin1Char('.'), 0, 0);
    if (Title.size() > 1)
        Title = Title.left(1) + Title.mid(1).toLower();
    return Title;
}

QString ApplicationTitle() { return ApplicationTitleFor(ExecutableFileName()); }

QString PathText(const QByteArray& Bytes)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString Text = Decoder.decode(Bytes);
    return Decoder.hasError() ? QString() : Text;
}

QString FileNameOrProgramName(const QByteArray& PathBytes)
{
    const QString Name = PathText(PathBytes.mid(PathBytes.lastIndexOf('/') + 1));
    return Name.isEmpty() ? QString::fromLatin1(ProgramName) : Name;
}

QByteArray FolderOf(const QByteArray& PathBytes) { return PathBytes.left(PathBytes.lastIndexOf('/') + 1); }

QByteArray ExecutablePathBytes()
{
#ifdef Q_OS_LINUX
    // The kernel's link holds the path's bytes as they are; Qt's own answer
    // goes through text and comes back empty for a name that is not UTF-8.
    QByteArray Path(PATH_MAX, '\0');
    const ssize_t Length = readlink("/proc/self/exe", Path.data(), size_t(Path.size()));
    if (Length > 0 && Length < Path.size())
        return Path.left(Length);
#endif
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

QString ExecutablePath() { return PathText(ExecutablePathBytes()); }

QString ExecutableFileName() { return FileNameOrProgramName(ExecutablePathBytes()); }

QByteArray ExecutableFolderBytes() { return FolderOf(ExecutablePathBytes()); }

QString ExecutableFileToRead()
{
#ifdef Q_OS_LINUX
    return QStringLiteral("/proc/self/exe");
#else
    return QCoreApplication::applicationFilePath();
#endif
}

void ShowErrorBox(const QString& Message, QWidget* Parent)
{
    // Asked to end, the program waits for nobody: the error goes where the
    // one who ended it can read it.
    if (TerminationRequested()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle()), qPrintable(Message));
        return;
    }
    // A box is placed over its parent; one shown before its parent window is
    // on screen (an error while the main window is being made) would go to
    // that window's corner, so it is centred on the screen instead.
    QWidget* const Over = Parent && Parent->window()->isVisible() ? Parent : nullptr;
    QMessageBox::critical(Over, ApplicationTitle(), Message);
}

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
    {"Century Gothic", {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L"), QStringLiteral("Liberation Sans")},
     "fonts-urw-base35", "Liberation Sans", 90},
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

int LayoutFontStretch(const QFont& Font)
{
    for (const TLayoutFont& Entry : LayoutFonts)
        if (Entry.Narrowed && Font.family() == QLatin1String(Entry.Family) &&
            QFontInfo(Font).family() == QLatin1String(Entry.Narrowed))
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

QStringList MissingFontNotes()
{
    // One listing of the installed families rather than a question per
    // family: asking for a family by name has fontconfig resolve it as an
    // alias first, a match against every font, eight times at each start.
    // A family that several foundries make is listed once for each, as
    // "URW Gothic [urw]".
    QStringList Families;
    for (const QString& Listed : QFontDatabase::families())
        Families << Listed.section(QStringLiteral(" ["), 0, 0);
    return MissingFontNotes(
        [&Families](const QString& Family) { return Families.contains(Family, Qt::CaseInsensitive); });
}

namespace {
// Counts the wake-ups the main thread has not yet taken; open for the whole
// life of the process, since a thread may still queue a call as it exits.
int SynchronizeSignal = -1;

void PostSynchronizeEvent()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { TThread::CheckSynchronize(); }, Qt::QueuedConnection);
}

void SignalSynchronize()
{
    const std::uint64_t One = 1;
    // A full counter cannot happen: the main thread drains it at each wake.
    [[maybe_unused]] const ssize_t Written = write(SynchronizeSignal, &One, sizeof One);
}
} // namespace

void InstallSynchronizeBridge()
{
    // The engine's wake-up for a repaint is one write to an event counter the
    // main loop watches: most frames of an idle level are a wake-up and a
    // few pixels, and Qt's posting of an event costs the waking thread more
    // than the rest of its turn.
    if (SynchronizeSignal < 0)
        SynchronizeSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (SynchronizeSignal < 0) {
        TThread::SetSynchronizeWakeup(&PostSynchronizeEvent);
        return;
    }
    auto* Notifier = new QSocketNotifier(SynchronizeSignal, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        std::uint64_t Count;
        [[maybe_unused]] const ssize_t Read = read(SynchronizeSignal, &Count, sizeof Count);
        TThread::CheckSynchronize();
    });
    TThread::SetSynchronizeWakeup(&SignalSynchronize);
}

void SendFramesThroughTheSocket()
{
    // With shared memory Qt must wait for the server's answer before every
    // paint, since the server may still be reading the last frame from it: a
    // round trip and two more wake-ups for each step of the time gauge, which
    // is nearly all an idle level paints. Frames send only the cells that
    // changed, a few kilobytes, which the socket carries at once.
    qputenv("QT_XCB_NO_MITSHM", "1");
}
