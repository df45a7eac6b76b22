// The guard's check of a call against what an object declares: which calls
// fit, and which error a misfit gets, for a small object that declares a
// child getter, a point test and a value.
#include <gtest/gtest.h>

#include <QString>

#include "platform/widgets/AccessibilityBridgeGuard.h"

namespace {

// As the bridge writes it: interfaces without a node around them; a
// signal's arguments carry no direction, and an argument without one is
// an input.
const char* const DeclaredText = R"xml(
  <interface name="org.a11y.atspi.Accessible">
    <property access="read" type="s" name="Name"/>
    <method name="GetChildAtIndex">
      <arg direction="in" type="i" name="index"/>
      <arg direction="out" type="(so)"/>
    </method>
    <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
  </interface>
  <interface name="org.a11y.atspi.Component">
    <signal name="Moved"><arg type="i"/><arg type="i"/></signal>
    <method name="Contains">
      <arg type="i" name="x"/><arg type="i" name="y"/><arg type="u" name="coord_type"/>
      <arg direction="out" type="b"/>
    </method>
  </interface>
  <interface name="org.a11y.atspi.Value">
    <property access="read" type="d" name="MinimumValue"/>
    <property access="readwrite" type="d" name="CurrentValue"/>
    <method name="SetCurrentValue"><arg direction="in" type="d" name="value"/></method>
  </interface>
)xml";
// The whole table is checked against this one declaration, so a change to it can change the right
// answer of several cases.
const QString Declared = QString::fromLatin1(DeclaredText);

// These names must be defined before Cases: objects of one source file are constructed in order of
// definition, and the table copies the names through Method and Property while it is being built.
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Component = QStringLiteral("org.a11y.atspi.Component");
const QString Value = QStringLiteral("org.a11y.atspi.Value");
// DeclaredText does not list this interface, yet calls to it must be answered: Get, GetAll and Set
// go here, and the interface that owns the property travels as an argument.
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// One call and the error type it must get, where NoError means that the call fits. What is printed
// when the answer differs.
struct TCase {
    const char* What;
    TAccessibleCall Call;
    QDBusError::ErrorType Expected;
};

// An ordinary method call. Signature is the D-Bus type letters of the arguments sent, in order, so
// "iiu" is two signed integers and an unsigned one. The last three fields describe a property and
// stay empty.
TAccessibleCall Method(const QString& Interface, const char* Member, const char* Signature)
{
    return {Interface, QString::fromLatin1(Member), QString::fromLatin1(Signature), {}, {}, {}};
}

// A call to the properties interface. Interface is the one asked about, not the one called, so it
// goes into the fourth field. Signature covers the outer arguments, in which a new value counts as
// a variant, "v"; ValueSignature is the type inside it. Setting a double is thus "ssv" with "d".
TAccessibleCall Property(const char* Member, const char* Signature, const QString& Interface, const char* Name,
                         const char* ValueSignature = "")
{
    return {Properties, QString::fromLatin1(Member), QString::fromLatin1(Signature),
            Interface,  QString::fromLatin1(Name),   QString::fromLatin1(ValueSignature)};
}

// Many rows differ from a fitting call in one point, which fixes the error expected. Contains
// takes "iiu"; "iiiiu" is what it would take if the two integers of the signal Moved were counted
// in. For Set, "ssv" holding "d" fits CurrentValue, "ssv" holding "s" has the wrong type inside,
// and "ssd" lacks the variant; the last two both give InvalidArgs. MinimumValue gets the right
// type but allows only reading, hence PropertyReadOnly. Without an interface, a method is looked
// for in all of them, so a missing one is UnknownMethod, not UnknownInterface.
const TCase Cases[] = {
    {"a method with its arguments", Method(Accessible, "GetChildAtIndex", "i"), QDBusError::NoError},
    {"a method without arguments", Method(Accessible, "GetChildren", ""), QDBusError::NoError},
    {"a missing argument", Method(Accessible, "GetChildAtIndex", ""), QDBusError::InvalidArgs},
    {"an extra argument", Method(Accessible, "GetChildAtIndex", "ii"), QDBusError::InvalidArgs},
    {"an argument to a method that takes none", Method(Accessible, "GetChildren", "i"), QDBusError::InvalidArgs},
    {"an argument of another type", Method(Accessible, "GetChildAtIndex", "s"), QDBusError::InvalidArgs},
    {"arguments without a direction", Method(Component, "Contains", "iiu"), QDBusError::NoError},
    {"a signal's arguments are not a method's", Method(Component, "Contains", "iiiiu"), QDBusError::InvalidArgs},
    {"a signal is not a method", Method(Component, "Moved", "ii"), QDBusError::UnknownMethod},
    {"the last of three arguments missing", Method(Component, "Contains", "ii"), QDBusError::InvalidArgs},
    {"the value's own setter", Method(Value, "SetCurrentValue", "d"), QDBusError::NoError},
    {"the value's setter with a string", Method(Value, "SetCurrentValue", "s"), QDBusError::InvalidArgs},
    {"a method the interface lacks", Method(Accessible, "GetName", ""), QDBusError::UnknownMethod},
    {"an interface the object lacks", Method(QStringLiteral("org.a11y.atspi.Table"), "GetAccessibleAt", "ii"),
     QDBusError::UnknownInterface},
    {"no interface, a method one declares", Method(QString(), "GetChildAtIndex", "i"), QDBusError::NoError},
    {"no interface, a missing argument", Method(QString(), "GetChildAtIndex", ""), QDBusError::InvalidArgs},
    {"no interface, a method none declares", Method(QString(), "GetChildAtPoint", "ii"), QDBusError::UnknownMethod},
    {"the interfaces, which AT-SPI declares", Method(Accessible, "GetInterfaces", ""), QDBusError::NoError},
    {"the interfaces with an argument", Method(Accessible, "GetInterfaces", "i"), QDBusError::InvalidArgs},
    {"the standard introspection", Method(QStringLiteral("org.freedesktop.DBus.Introspectable"), "Introspect", ""),
     QDBusError::NoError},
    {"a property read", Property("Get", "ss", Accessible, "Name"), QDBusError::NoError},
    {"a property read without its name", Property("Get", "s", Accessible, ""), QDBusError::InvalidArgs},
    {"a property read with a number for a name", Property("Get", "si", Accessible, ""), QDBusError::InvalidArgs},
    {"a property the interface lacks", Property("Get", "ss", Accessible, "Parent"), QDBusError::UnknownProperty},
    {"a property of an interface the object lacks",
     Property("Get", "ss", QStringLiteral("org.a11y.atspi.Text"), "CharacterCount"), QDBusError::UnknownInterface},
    {"a property of another interface", Property("Get", "ss", Value, "Name"), QDBusError::UnknownProperty},
    {"all properties of an interface", Property("GetAll", "s", Value, ""), QDBusError::NoError},
    {"all properties without the interface", Property("GetAll", "", QString(), ""), QDBusError::InvalidArgs},
    {"a writable property set", Property("Set", "ssv", Value, "CurrentValue", "d"), QDBusError::NoError},
    {"a writable property set to a string", Property("Set", "ssv", Value, "CurrentValue", "s"),
     QDBusError::InvalidArgs},
    {"a set without a value", Property("Set", "ss", Value, "CurrentValue"), QDBusError::InvalidArgs},
    {"a set with the value bare", Property("Set", "ssd", Value, "CurrentValue"), QDBusError::InvalidArgs},
    {"a read-only property set", Property("Set", "ssv", Value, "MinimumValue", "d"), QDBusError::PropertyReadOnly},
    {"a method of the properties the standard lacks", Property("GetNames", "s", Value, ""), QDBusError::UnknownMethod},
};

TEST(AccessibleCallMismatch, AnswersEachCallByWhatTheObjectDeclares)
{
    // EXPECT_EQ lets the loop go on after a failure, so one run reports every wrong row. The
    // second CallMismatch call is made only on a failure, to add the error's message.
    for (const TCase& Case : Cases)
        EXPECT_EQ(CallMismatch(Declared, Case.Call).type(), Case.Expected)
            << Case.What << ": " << qPrintable(CallMismatch(Declared, Case.Call).message());
}

TEST(AccessibleCallMismatch, AnObjectThatDeclaresNothingAnswersWhatEveryObjectAnswers)
{
    // An error that is not valid means no mismatch: introspection is accepted although nothing is
    // declared.
    EXPECT_FALSE(
        CallMismatch(QString(), Method(QStringLiteral("org.freedesktop.DBus.Introspectable"), "Introspect", ""))
            .isValid());
    EXPECT_FALSE(CallMismatch(QString(), Method(Accessible, "GetInterfaces", "")).isValid());
    // The accessible interface counts as known even here, because GetInterfaces on it is answered.
    // GetChildren therefore lacks only its method, whereas Component below is missing as an
    // interface.
    EXPECT_EQ(CallMismatch(QString(), Method(Accessible, "GetChildren", "")).type(), QDBusError::UnknownMethod);
    EXPECT_EQ(CallMismatch(QString(), Method(Component, "Contains", "iiu")).type(), QDBusError::UnknownInterface);
}

} // namespace
