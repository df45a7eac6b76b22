#pragma once
// What a screen reader reads of the stand-in widgets: buttons as push
// buttons whose press is a click, labels by their names, the gauge as a
// progress bar with its value, panels and pictures, and the announcer,
// through which the game tells what happens as it happens. A widget that
// is hidden, or covered whole by a panel in front of it, is not showing:
// its controls cannot be pressed.
#include <array>
#include <cstddef>

#include <QString>
#include <QWidget>

// Once, with the application object: the stand-ins read this way from then on.
void InstallAccessibleWidgets();

// Whether a shown widget lies wholly under a sibling in front of it, or of
// one of its parents: the player cannot see it.
bool IsCovered(const QWidget& Widget);
// Hidden, or shown but covered.
bool IsOutOfSight(const QWidget& Widget);

// Tells a screen reader which of Window's widgets came into sight or went
// out of it since the last report. Qt says when a widget is shown or
// hidden, not when a panel in front of it covers or uncovers it; a reader
// that keeps what it learnt would read a covered board. Call it after every
// switch of screens.
void ReportSightChanges(QWidget& Window);

// An invisible notification: each Say is spoken by a screen reader as it
// comes. It takes no room on the window and paints nothing.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* Parent = nullptr);
    void Say(const QString& Text);
    // What was said last, as the screen reader reads it.
    QString LastSaid() const { return Voices[Last]->accessibleName(); }

private:
    // A screen reader reads a notification's text when it comes to its
    // event, which may be after the next Say: the texts go to a few
    // notifications in turn, so that texts said together are all heard.
    static constexpr std::size_t VoiceCount = 4;
    std::array<QWidget*, VoiceCount> Voices{};
    std::size_t Last = 0;
};
