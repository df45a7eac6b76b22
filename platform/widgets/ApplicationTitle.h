#pragma once
// The title the classic framework gave every program, taken from its file:
// the caption of its windows and boxes and the name its messages sign with.
#include <QString>

// The executable's file name up to its first dot, every letter after the
// first in lower case: "Brambooly" for Brambooly, "My" for MY.GAME.EXE.
QString ApplicationTitleFor(const QString& ExecutableFileName);
QString ApplicationTitle();
