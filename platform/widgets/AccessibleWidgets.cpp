/*
 * Gives the program's own widgets accessible interfaces and reports to a listening screen reader
 * when they come into sight or leave it. InstallAccessibleWidgets hands StandInFactory to Qt,
 * which calls it when an interface is first asked for; the interfaces made there keep no fields of
 * their own and read the widget anew at each query. IsOutOfSight is the shared test behind their
 * states, their actions and ReportSightChanges. TAnnouncer takes another path: it puts a text on
 * one of its child widgets as the name and raises a show event for it.
 */
#include "platform/widgets/AccessibleWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <vector>

#include "platform/widgets/TGauge.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TShape.h"
#include "platform/widgets/TSpeedButton.h"

namespace {

// The common part: the role, the name (the accessible name the game gave
// it, else the caption) and the state, not showing while out of sight.
class TStandInAccessible : public QAccessibleWidget {
public:
    TStandInAccessible(QWidget* Widget, QAccessible::Role Role) : QAccessibleWidget(Widget, Role) {}

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        // Qt's own state knows hidden widgets, but one lying under a sibling still counts as
        // visible to it, so the flags are set here for both cases.
        if (IsOutOfSight(*widget())) {
            State.invisible = true;
            State.offscreen = true;
            State.focusable = false;
        }
        return State;
    }
};

// A label that acts is a link, followed as a click does, while it shows.
class TLabelAccessible final : public TStandInAccessible {
public:
    explicit TLabelAccessible(TLabel* Label) : TStandInAccessible(Label, QAccessible::StaticText) {}
    TLabel* Label() const { return static_cast<TLabel*>(widget()); }

    // Asked each time: the label may have been read before its clicks were connected.
    QAccessible::Role role() const override { return Label()->Acts() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name)
            return Label()->accessibleName().isEmpty() ? Label()->text() : Label()->accessibleName();
        return TStandInAccessible::text(Kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = TStandInAccessible::state();
        State.linked = role() == QAccessible::Link;
        return State;
    }
    // Press as for Qt's own links, jump as link clients (web browsers' links) name it.
    QStringList actionNames() const override
    {
        return Followable() ? QStringList{pressAction(), JumpAction()} : QStringList();
    }
    void doAction(const QString& Action) override
    {
        // Followable() is asked again although actionNames() has already filtered: a client may
        // act on a list it read before the label was disabled or covered.
        if ((Action == pressAction() || Action == JumpAction()) && Followable())
            Label()->Click();
    }
    QStringList keyBindingsForAction(const QString& Action) const override
    {
        return Action == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
    }

private:
    static QString JumpAction() { return QStringLiteral("jump"); }
    bool Followable() const { return role() == QAccessible::Link && Label()->isEnabled() && !IsOutOfSight(*Label()); }
};

// A panel lists the labels it shows: a hidden one is not on the window at
// all, and a screen reader reading the window should not come upon it.
class TPanelAccessible final : public TStandInAccessible {
public:
    explicit TPanelAccessible(QWidget* Panel) : TStandInAccessible(Panel, QAccessible::Pane) {}

    // childCount(), child() and indexOfChild() must number the children alike, so all three go
    // through Listed(). With children A, a hidden label B and C, the count is 2, child(1) is C,
    // and indexOfChild() gives 1 for C and -1 for B. Indices shift as labels are hidden or shown,
    // so none should be kept.
    int childCount() const override { return static_cast<int>(Listed().size()); }
    QAccessibleInterface* child(int Index) const override
    {
        const std::vector<QAccessibleInterface*> Children = Listed();
        return Index >= 0 && Index < static_cast<int>(Children.size()) ? Children[std::size_t(Index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const std::vector<QAccessibleInterface*> Children = Listed();
        const auto At = std::find(Children.begin(), Children.end(), Child);
        return At == Children.end() ? -1 : static_cast<int>(At - Children.begin());
    }

private:
    std::vector<QAccessibleInterface*> Listed() const
    {
        std::vector<QAccessibleInterface*> Children;
        // The base class is named outright: a plain childCount() or child() would call the
        // overrides above, which call Listed() again without end.
        for (int Index = 0; Index < TStandInAccessible::childCount(); ++Index) {
            QAccessibleInterface* Child = TStandInAccessible::child(Index);
            const auto* Label = Child ? qobject_cast<const TLabel*>(Child->object()) : nullptr;
            // Only labels are left out, and only those hidden themselves. A label that is merely
            // covered stays listed and is marked by its state instead.
            if (Child && !(Label && Label->isHidden()))
                Children.push_back(Child);
        }
        return Children;
    }
};

// Pressed only while the player could click it: shown, uncovered, enabled.
class TButtonAccessible final : public TStandInAccessible {
public:
    explicit TButtonAccessible(TSpeedButton* Button) : TStandInAccessible(Button, QAccessible::Button) {}
    TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name)
            return Button()->accessibleName().isEmpty() ? Button()->text() : Button()->accessibleName();
        return TStandInAccessible::text(Kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = TStandInAccessible::state();
        State.pressed = Button()->isDown();
        return State;
    }
    QStringList actionNames() const override { return Pressable() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& Action) override
    {
        if (Action == pressAction() && Pressable())
            Button()->click();
    }
    QStringList keyBindingsForAction(const QString& Action) const override
    {
        return Action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList();
    }

private:
    bool Pressable() const { return Button()->isEnabled() && !IsOutOfSight(*Button()); }
};

class TGaugeAccessible final : public TStandInAccessible, public QAccessibleValueInterface {
public:
    explicit TGaugeAccessible(TGauge* Gauge) : TStandInAccessible(Gauge, QAccessible::ProgressBar) {}
    const TGauge* Gauge() const { return static_cast<const TGauge*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The cast matters because the result is a void pointer: the value interface is a second
        // base at its own address, and a bare this would be read as the wrong object.
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TStandInAccessible::interface_cast(Type);
    }
    QString text(QAccessible::Text Kind) const override
    {
        // Only %1 is a placeholder, the last percent sign stays as text: 40 gives "time left 40
        // %".
        if (Kind == QAccessible::Value)
            return QStringLiteral("time left %1 %").arg(Gauge()->PercentDone());
        if (Kind == QAccessible::Description)
            return QStringLiteral("time left");
        return TStandInAccessible::text(Kind);
    }
    QVariant currentValue() const override { return Gauge()->PercentDone(); }
    // The gauge is read only for clients. A value set over the bus, such as 150, is first clamped
    // to the range below, arrives as 100 and is dropped here.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// Qt asks with the object's class name and then with those of its base classes until a factory
// answers, so null means go on looking. The static casts rest on ClassName being the object's
// class or a base of it. Qt takes ownership of the interface returned.
QAccessibleInterface* StandInFactory(const QString& ClassName, QObject* Object)
{
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget)
        return nullptr;
    if (ClassName == QLatin1String("TSpeedButton"))
        return new TButtonAccessible(static_cast<TSpeedButton*>(Widget));
    if (ClassName == QLatin1String("TLabel"))
        return new TLabelAccessible(static_cast<TLabel*>(Widget));
    if (ClassName == QLatin1String("TGauge"))
        return new TGaugeAccessible(static_cast<TGauge*>(Widget));
    if (ClassName == QLatin1String("TAnnouncer"))
        return new TStandInAccessible(Widget, QAccessible::Grouping);
    // The announcer's voices are plain QWidgets, with no class name to tell them by, so their
    // parent identifies them. The cast gives null for a widget without a parent.
    if (qobject_cast<TAnnouncer*>(Widget->parentWidget()))
        return new TStandInAccessible(Widget, QAccessible::Notification);
    if (ClassName == QLatin1String("TPanel"))
        return new TPanelAccessible(Widget);
    if (ClassName == QLatin1String("TImage") || ClassName == QLatin1String("TShape"))
        return new TStandInAccessible(Widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallAccessibleWidgets()
{
    // Further calls change nothing. Qt keeps an interface once made, so a widget queried before
    // the first call stays with the one it got then.
    static bool Installed = false;
    if (!Installed)
        QAccessible::installFactory(StandInFactory);
    Installed = true;
}

// Climbs from the widget to its window, since a covered ancestor hides all it contains. At each
// level one sibling must contain the whole rectangle: at (10,10) sized 50x20, a part is covered by
// a sibling at (0,0) sized 100x100, but not by two that hide half each. A part sized 0x0 is never
// covered at its own level, as QRect::contains() is false for a null rectangle.
bool IsCovered(const QWidget& Widget)
{
    for (const QWidget* Part = &Widget; Part->parentWidget() && !Part->isWindow(); Part = Part->parentWidget()) {
        const QObjectList& Siblings = Part->parentWidget()->children();
        // Later siblings lie in front.
        for (qsizetype At = Siblings.indexOf(Part) + 1; At < Siblings.size(); ++At) {
            // children() also holds objects that are not widgets, such as layouts, for which the
            // cast gives null.
            const auto* Sibling = qobject_cast<const QWidget*>(Siblings[At]);
            if (Sibling && Sibling->isVisible() && !Sibling->isWindow() &&
                Sibling->geometry().contains(Part->geometry()))
                return true;
        }
    }
    return false;
}

bool IsOutOfSight(const QWidget& Widget) { return !Widget.isVisible() || IsCovered(Widget); }

namespace {

// What the last report said of a widget, kept on the widget itself.
constexpr char OutOfSightReported[] = "OutOfSightReported";

} // namespace

// Nothing here calls this by itself: changes are found only when it runs, by comparing each widget
// with what the previous run stored on it.
void ReportSightChanges(QWidget& Window)
{
    // Kept while no screen reader listens as well, so that the first one
    // to come hears only what changes after it came.
    const bool Listened = QAccessible::isActive();
    for (QWidget* Widget : Window.findChildren<QWidget*>()) {
        if (Widget->isWindow())
            continue;
        const bool OutOfSight = IsOutOfSight(*Widget);
        const QVariant Reported = Widget->property(OutOfSightReported);
        // An invalid property means the widget is met for the first time: its state is stored
        // below without an event. If it was stored as in sight and is now covered, one ObjectHide
        // follows, and no more until it is uncovered.
        if (Reported.isValid() && Reported.toBool() == OutOfSight)
            continue;
        // Stored before the event goes out, so a run started while the event is handled does not
        // report the same change again.
        Widget->setProperty(OutOfSightReported, OutOfSight);
        if (Listened && Reported.isValid()) {
            QAccessibleEvent Showing(Widget, OutOfSight ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&Showing);
        }
    }
}

TAnnouncer::TAnnouncer(QWidget* Parent) : QWidget(Parent)
{
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget*& Voice : Voices) {
        // Being children of the announcer, the voices are deleted with it and recognised by
        // StandInFactory.
        Voice = new QWidget(this);
        Voice->setFixedSize(0, 0);
        Voice->setFocusPolicy(Qt::NoFocus);
    }
}

// Takes the voices in turn, from the last back to index 0, so that texts following each other come
// from different widgets.
void TAnnouncer::Say(const QString& Text)
{
    // The name carries the text; the notification showing anew is what a
    // screen reader speaks.
    Last = (Last + 1) % VoiceCount;
    QWidget* Voice = Voices[Last];
    // Set before the event, because a screen reader answers the event by asking for the name.
    Voice->setAccessibleName(Text);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent Shown(Voice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&Shown);
}
