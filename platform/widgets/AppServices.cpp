#include "AppServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>

#include <cstdio>

#include "QuitOnSignals.h"
#include "TThread.h"

QString ApplicationTitleFor(const QString& ExecutableFileName)
{
    QString Title = ExecutableFileName.section(QLatin1Char('.'), 0, 0);
    if (Title.size() > 1)
        Title = Title.left(1) + Title.mid(1).toLower();
    return Title;
}

QString ApplicationTitle() { return ApplicationTitleFor(QFileInfo(ExecutablePath()).fileName()); }

QString ExecutablePath() { return QCoreApplication::applicationFilePath(); }

void ShowErrorBox(const QString& Message, QWidget* Parent)
{
    // Asked to end, the program waits for nobody: the error goes where the
    // one who ended it can read it.
    if (TerminationRequested()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle()), qPrintable(Message));
        return;
    }
    QMessageBox::critical(Parent, ApplicationTitle(), Message);
}

void RegisterFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("Century Gothic"), {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
}

void InstallSynchronizeBridge()
{
    TThread::SetSynchronizeWakeup([] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { TThread::CheckSynchronize(); }, Qt::QueuedConnection);
    });
}
