#include "platform/widgets/ErrorBox.h"

#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "platform/widgets/ApplicationTitle.h"
#include "platform/widgets/QuitOnSignals.h"
#include "platform/widgets/WindowPlacement.h"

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
    // that window's corner, so it opens where the program's windows open.
    QWidget* const Over = Parent && Parent->window()->isVisible() ? Parent : nullptr;
    QMessageBox Box(QMessageBox::Critical, ApplicationTitle(), Message, QMessageBox::Ok, Over);
    if (!Over)
        (new TWindowPlacer(Box, TWindowPlacer::wpCentred))->Place();
    Box.exec();
}
