#pragma once
// The fonts the window layouts ask for by their classic names ("Century
// Gothic", "Arial", "Tahoma", "IPAGothic") and the free fonts that stand in
// for them here.
#include <QString>
#include <QStringList>
#include <functional>

class QFont;

// Maps the layouts' families to their stand-ins. Call once at start, before
// any window exists.
void RegisterFontSubstitutes();

// The stretch that gives Font, a font the layouts name, the widths they were
// made for: narrower where only the last-resort stand-in is installed,
// unstretched otherwise.
int LayoutFontStretch(const QFont& Font);

// One line for each font of the layouts that is missing together with its
// stand-in, naming the family and the Debian package that provides it.
// Installed tells whether a family is there.
QStringList MissingFontNotes(const std::function<bool(const QString&)>& Installed);
// The same for this machine's fonts.
QStringList MissingFontNotes();
