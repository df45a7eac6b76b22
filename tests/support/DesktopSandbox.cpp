/*
 * Isolates a test program from the user's desktop with one temporary folder and one URL receiver,
 * both shared by the whole process. The environment variables point into the folder, and the URL
 * handlers deliver to the receiver until they are unset.
 */
#include "tests/support/DesktopSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <utility>

namespace {

QTemporaryDir& HomeFolder()
{
    static QTemporaryDir Folder;
    return Folder;
}

constexpr const char* CaughtSchemes[] = {"http", "https", "mailto", "file"};

} // namespace

TOpenedUrls& TOpenedUrls::Instance()
{
    static TOpenedUrls Urls;
    return Urls;
}

// Hands over the addresses caught since the last call and leaves the list empty.
QList<QUrl> TOpenedUrls::Take() { return std::exchange(Urls, {}); }

QString TestHome() { return HomeFolder().path(); }

void ClearTestHome()
{
    QDir Home(TestHome());
    for (const QString& Entry : Home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString Path = Home.filePath(Entry);
        // isDir follows links, so a link to a folder is singled out and removed itself, leaving
        // its target's contents alone.
        if (QFileInfo(Path).isDir() && !QFileInfo(Path).isSymLink())
            QDir(Path).removeRecursively();
        else
            QFile::remove(Path);
    }
}

void UsePrivateHome()
{
    qputenv("HOME", TestHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", (TestHome() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (TestHome() + "/.local/share").toUtf8());
}

void CatchDesktop()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The slot is looked up by its name at run time, so renaming Open needs this string changed
    // too.
    for (const char* Scheme : CaughtSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), &TOpenedUrls::Instance(), "Open");
}

void ReleaseDesktop()
{
    for (const char* Scheme : CaughtSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
}
