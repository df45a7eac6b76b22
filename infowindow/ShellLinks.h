#pragma once
// What the info window asks of the desktop: opening an address or a folder
// with its default handler, the file manager's properties of a file, the
// user's special folders, and a shortcut that starts the program.
#include <QString>

class QIcon;

// The special folders, by the numbers the classic shell gave them.
inline constexpr int SpecialFolderDesktop = 0;
inline constexpr int SpecialFolderStartup = 7;
inline constexpr int SpecialFolderSendTo = 9;

// Opens a web or mail address, or a local file or folder, with the desktop's
// default handler. Never goes through a shell's command line; a target that
// cannot be opened is ignored without a word.
void ShellOpen(const QString& Target);

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus) to show the file's properties. True when the request was sent;
// without a session bus or a file manager nothing happens.
bool ShowFileProperties(const QString& FileName);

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

// Writes "<LinkName>.desktop" into Folder, replacing one that is there: a
// desktop entry named LinkName that starts Target with the argument
// "/starup" in Target's folder, showing IconFile when one is given, and
// marked executable. Throws std::runtime_error carrying the system's message
// (UTF-8) when the file cannot be written.
void CreateShortcut(const QString& Target, const QString& Folder, const QString& LinkName, const QString& IconFile = {});

// Saves the program's icon where desktop entries can show it (the user's
// icon theme folder) and returns its path; empty when it cannot be saved.
QString SaveProgramIcon(const QIcon& Icon);
