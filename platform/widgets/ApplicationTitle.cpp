/*
 * Derives the caption from a file name, keeping the first letter's case as found: "brambooly.bin"
 * gives "brambooly", ".x" an empty title.
 */
#include "platform/widgets/ApplicationTitle.h"

#include "platform/widgets/ProgramPath.h"

QString ApplicationTitleFor(const QString& ExecutableFileName)
{
    QString Title = ExecutableFileName.section(QLatin1Char('.'), 0, 0);
    if (Title.size() > 1)
        Title = Title.left(1) + Title.mid(1).toLower();
    return Title;
}

QString ApplicationTitle() { return ApplicationTitleFor(ExecutableFileName()); }
