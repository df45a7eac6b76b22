/*
 * Turns paths and addresses into URLs for the desktop's default handlers, sends the file manager a
 * D-Bus request for a file's properties, and writes desktop entries and the icon they show. The
 * string overloads only convert their argument and pass it to the QUrl overloads, which make the
 * actual call. The folder, name and icon lookups return values that fit CreateShortcut's
 * parameters. Failures surface differently: CreateShortcut throws, the properties request and the
 * icon saving return false, and opening a target reports nothing. No state is kept between calls.
 */
#include "infowindow/ShellLinks.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include "infowindow/DesktopEntry.h"

namespace {

// The argument the classic shortcut passed; the program never reads it.
const QString ShortcutArguments = QStringLiteral("/starup");

// Sets both the size of the saved pixmap and the "32x32" folder in its path, so the two cannot
// drift apart.
constexpr int ProgramIconSize = 32;

// An address names its scheme before a colon; a path starts with a slash.
bool IsAddress(const QString& Target) { return !Target.startsWith(u'/') && !QUrl(Target).scheme().isEmpty(); }

QString WithoutTrailingSlash(const QString& Path) { return Path.isEmpty() ? Path : QDir::cleanPath(Path); }

// The path that failed, then the system's message.
[[noreturn]] void ThrowPathError(const QString& Path, const std::string& Message)
{
    throw std::runtime_error(QStringLiteral("\"%1\": ").arg(QDir::toNativeSeparators(Path)).toStdString() + Message);
}

[[noreturn]] void ThrowWriteError(const QFileDevice& File)
{
    // A QSaveFile reports its final name here, not that of its temporary file, so the message
    // names the path the user knows.
    ThrowPathError(File.fileName(), File.errorString().toStdString());
}

// Readable means runnable too: a desktop entry is trusted only when executable.
QFileDevice::Permissions Executable(QFileDevice::Permissions Permissions)
{
    // Each execute bit follows the read bit of the same class: 0644 becomes 0755, and 0600 becomes
    // 0700.
    if (Permissions & QFileDevice::ReadOwner)
        Permissions |= QFileDevice::ExeOwner;
    if (Permissions & QFileDevice::ReadGroup)
        Permissions |= QFileDevice::ExeGroup;
    if (Permissions & QFileDevice::ReadOther)
        Permissions |= QFileDevice::ExeOther;
    return Permissions;
}

} // namespace

void ShellOpen(const QString& Target)
{
    // Text without a scheme is taken as a local file, so a mail address needs its "mailto:" in
    // front to reach the mail program.
    ShellOpen(IsAddress(Target) ? QUrl(Target, QUrl::TolerantMode) : QUrl::fromLocalFile(Target));
}

void ShellOpen(const QUrl& Target) { QDesktopServices::openUrl(Target); }

QUrl LocalFileUrl(const QByteArray& Path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + Path.toPercentEncoding("/"), QUrl::StrictMode);
}

bool ShowFileProperties(const QString& FileName) { return ShowFileProperties(QUrl::fromLocalFile(FileName)); }

bool ShowFileProperties(const QUrl& File)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return false;
    QDBusMessage Request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    // The file's address, and no start-up notification id.
    Request << QStringList{File.toString(QUrl::FullyEncoded)} << QString();
    // Sent without waiting: the bus starts a file manager if one is
    // installed, and an error answer when there is none is dropped.
    return Bus.send(Request);
}

QString GetSpecialFolderPath(int Folder)
{
    switch (Folder) {
    case SpecialFolderDesktop:
        return WithoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case SpecialFolderStartup:
        return WithoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                    QStringLiteral("/autostart"));
    case SpecialFolderSendTo:
        return WithoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/applications"));
    default: return {};
    }
}

QString GetStartupFolder() { return GetSpecialFolderPath(SpecialFolderStartup); }
QString GetSendToFolder() { return GetSpecialFolderPath(SpecialFolderSendTo); }
QString GetDesktopFolder() { return GetSpecialFolderPath(SpecialFolderDesktop); }

// Only the last extension goes: "/opt/game.v2.bin" gives "game.v2".
QString LinkNameOf(const QString& ProgramPath) { return QFileInfo(ProgramPath).completeBaseName(); }

// Only the last level of Folder is created, so a missing parent ends in an error. EEXIST is
// accepted because the folder may appear between the check and mkdir.
void CreateShortcut(const QString& Target, const QString& Folder, const QString& LinkName, const QString& IconFile)
{
    const TDesktopEntry Entry{LinkName, Target, {ShortcutArguments}, QFileInfo(Target).absolutePath(), IconFile};
    // An unresolved folder must not turn into the current directory.
    if (Folder.isEmpty())
        throw std::runtime_error(std::system_category().message(ENOENT));
    // A user who never had a desktop folder gets one, as a file manager
    // would make it.
    if (!QFileInfo(Folder).isDir() && mkdir(QFile::encodeName(Folder).constData(), 0755) != 0 && errno != EEXIST)
        ThrowPathError(Folder, std::system_category().message(errno));
    const QString LinkFile = QDir(Folder).filePath(LinkName + QStringLiteral(".desktop"));
    // The text goes to a temporary file that replaces the old shortcut at commit, so a failed
    // write leaves the old one intact. A write error is remembered and makes commit fail, which is
    // why the result of write is not checked.
    QSaveFile File(LinkFile);
    if (!File.open(QIODevice::WriteOnly))
        ThrowWriteError(File);
    File.write(DesktopEntryText(Entry).toUtf8());
    if (!File.commit())
        ThrowWriteError(File);
    // The permissions are set on the committed file under its final name. If this step fails, the
    // exception leaves the new shortcut in place.
    QFile Written(LinkFile);
    if (!Written.setPermissions(Executable(Written.permissions())))
        ThrowWriteError(Written);
}

QString InstalledIcon(const QString& ProgramPath, const QString& IconName, const QStringList& DataFolders)
{
    if (IconName.isEmpty())
        return {};
    // Resolves links and "..", so "/usr/games/x" leads to "/usr/share". The result is empty when
    // that folder does not exist.
    const QString Share =
        QFileInfo(QFileInfo(ProgramPath).absolutePath() + QStringLiteral("/../share")).canonicalFilePath();
    QString Icon = Share + QStringLiteral("/icons/hicolor/scalable/apps/") + IconName + QStringLiteral(".svg");
    // With Share empty, Icon would be a path starting at the root folder, so that case is ruled
    // out before the file is looked up.
    if (Share.isEmpty() || !QFileInfo::exists(Icon))
        return {};
    // Both sides are canonical, so a data folder reached through a symbolic link or written with a
    // trailing slash still matches.
    for (const QString& Folder : DataFolders)
        if (QFileInfo(Folder).canonicalFilePath() == Share)
            return IconName;
    return Icon;
}

QString ProgramIconFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/icons/hicolor/%1x%1/apps/brambooly.png").arg(ProgramIconSize);
}

bool SaveProgramIcon(const QIcon& Icon, const QString& IconFile)
{
    // The checks run in order: a null icon creates no folder, and the pixmap is written only once
    // its folder exists.
    return !Icon.isNull() && QDir().mkpath(QFileInfo(IconFile).absolutePath()) &&
           Icon.pixmap(ProgramIconSize).save(IconFile, "PNG");
}
