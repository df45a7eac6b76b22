#pragma once
// What the info window asks of the desktop: opening an address or a folder
// with its default handler, the file manager's properties of a file, the
// user's special folders, and a shortcut that starts the program.
#include <QString>
#include <QStringList>

class QByteArray;
class QIcon;
class QUrl;

// The special folders, by the numbers the classic shell gave them.
inline constexpr int SpecialFolderDesktop = 0;
inline constexpr int SpecialFolderStartup = 7;
inline constexpr int SpecialFolderSendTo = 9;

// Opens a web or mail address, or a local file or folder, with the desktop's
// default handler. Never goes through a shell's command line; a target that
// cannot be opened is ignored without a word.
void ShellOpen(const QString& Target);
void ShellOpen(const QUrl& Target);

// The file address of a local path given as raw bytes: bytes that are not
// UTF-8 stay percent-encoded, so the address names exactly that file.
QUrl LocalFileUrl(const QByteArray& Path);

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus) to show the file's properties. True when the request was sent;
// without a session bus or a file manager nothing happens.
bool ShowFileProperties(const QString& FileName);
bool ShowFileProperties(const QUrl& File);

// The folder's path without a trailing slash (except for "/"): Desktop is the
// user's desktop folder (xdg-user-dirs), Startup ~/.config/autostart, SendTo
// ~/.local/share/applications (both following XDG_CONFIG_HOME and
// XDG_DATA_HOME). Empty for any other number.
QString GetSpecialFolderPath(int Folder);
QString GetStartupFolder();
QString GetSendToFolder();
QString GetDesktopFolder();

// A program's file name without its last extension: the name its shortcut gets.
QString LinkNameOf(const QString& ProgramPath);

// Writes "<LinkName>.desktop" into Folder, creating the folder if it is
// missing and replacing a shortcut that is there: a desktop entry named
// LinkName that starts Target with the argument "/starup" in Target's
// folder, showing IconFile when one is given, and marked executable. Throws
// std::runtime_error naming the path that failed and the system's message
// (UTF-8) when the folder or the file cannot be written.
void CreateShortcut(const QString& Target, const QString& Folder, const QString& LinkName,
                    const QString& IconFile = {});

// The icon an installed program's shortcut shows: the icon its install put
// into the icon theme beside it (<prefix>/share/icons/hicolor, the program
// being in <prefix>/bin or <prefix>/games), by IconName where desktops look
// for icons (one of DataFolders), by its file elsewhere; empty for a program
// that is not installed. Nothing of the shortcut's then stays behind when
// the program is removed.
QString InstalledIcon(const QString& ProgramPath, const QString& IconName, const QStringList& DataFolders);

// Where a program that is not installed keeps its icon for desktop entries
// to show it: the user's icon theme folder.
QString ProgramIconFile();
// Saves the icon there (creating the folder); false when it cannot be saved.
bool SaveProgramIcon(const QIcon& Icon, const QString& IconFile);
