#pragma once
// The classic framework's standard error box.
#include <QString>

class QWidget;

// The application title as caption, the text as message; over Parent when
// that is on screen, centred on the screen otherwise. Once the process was
// asked to terminate, the text goes to the standard error output instead.
void ShowErrorBox(const QString& Message, QWidget* Parent = nullptr);
