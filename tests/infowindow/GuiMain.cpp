// The window tests' entry: a home folder of their own, the program's fonts,
// a fixed locale, and the application object (not while only listing tests,
// which needs no display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <unistd.h>

#include "platform/widgets/AppServices.h"
#include "tests/infowindow/GuiSupport.h"

namespace {

constexpr unsigned WatchdogSeconds = 120;

QTemporaryDir& HomeFolder()
{
    static QTemporaryDir Folder;
    return Folder;
}

} // namespace

TOpenedUrls& TOpenedUrls::Instance()
{
    static TOpenedUrls Urls;
    return Urls;
}

QList<QUrl> TOpenedUrls::Take() { return std::exchange(Urls, {}); }

QString TestHome() { return HomeFolder().path(); }

void ClearTestHome()
{
    QDir Home(TestHome());
    for (const QString& Entry : Home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString Path = Home.filePath(Entry);
        if (QFileInfo(Path).isDir() && !QFileInfo(Path).isSymLink())
            QDir(Path).removeRecursively();
        else
            QFile::remove(Path);
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("HOME", TestHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", (TestHome() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (TestHome() + "/.local/share").toUtf8());
    QApplication Application(argc, argv);
    RegisterFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* Scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), &TOpenedUrls::Instance(), "Open");
    // A modal window that fails to close would keep its test waiting for
    // ever; the alarm ends such a run instead.
    alarm(WatchdogSeconds);
    const int Result = RUN_ALL_TESTS();
    for (const char* Scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    return Result;
}
