#pragma once
// What the window tests share: a private home folder, the addresses the
// window hands to the desktop (caught instead of opened), and a fixed locale
// for the figures the window shows. The test main sets it up for the test
// programs built with it (see TestMain.cpp).
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the desktop's handlers for every scheme the window
// opens, so that no test starts a browser, a mail program or a file manager.
class TOpenedUrls : public QObject {
    Q_OBJECT

public:
    static TOpenedUrls& Instance();
    QList<QUrl> Take();

public slots:
    void Open(const QUrl& Url) { Urls << Url; }

private:
    QList<QUrl> Urls;
};

// The folder the tests use as the user's home; everything below it is
// emptied before each window test.
QString TestHome();
void ClearTestHome();

// Before the application object: HOME and the XDG folders point into TestHome.
void UsePrivateHome();
// With the application object: the fixed locale, and the window's addresses
// caught by TOpenedUrls until ReleaseDesktop.
void CatchDesktop();
void ReleaseDesktop();
