#pragma once
// Keeps Qt 6.4's accessibility bridge from crashing the program. Its handler
// of the accessible objects on the accessibility bus reads every argument a
// method is declared with, without asking whether the call carries it: a
// call with too few arguments (GetChildAtIndex or DoAction with none, a
// Properties.GetAll, which names no property) reads past the end of the
// arguments and crashes any Qt 6.4 program. It takes for granted the cell
// a table call names (an empty list has none), and it answers the Value
// interface's own SetCurrentValue method as if it were a Properties.Set,
// reading a third argument the method does not have.
//
// The guard stands in front of that handler on the bridge's own
// connection. Every call is checked against the interfaces the object
// declares in its introspection data (the bridge's own, with AT-SPI's
// GetInterfaces, which the bridge answers without declaring it, and the
// standard ones the D-Bus library adds): an interface, method or property
// the object does not declare, and arguments that are missing, of another
// type or one too many, are answered with a D-Bus error. So are child, action, row and
// column indices out of range and points no screen can hold. The guard
// answers SetCurrentValue itself, in both forms: the value is brought into
// the object's range, and a value that is not a number is refused. Every
// other call goes on to the bridge unchanged.
//
// Later Qt releases are left alone: the guard knows this handler only.
#include <QDBusError>
#include <QString>

// Call once after the application object exists: the guard is put in place
// whenever the bridge comes up, at start or later, where Qt is 6.4.
void GuardAccessibilityBridge();

// A call on an accessible object as the guard weighs it: its interface (a
// call may leave it out), method and the signature of its arguments, and for
// Properties Get, Set and GetAll the interface and property it names and the
// signature of the value Set carries.
struct TAccessibleCall {
    QString Interface;
    QString Member;
    QString Signature;
    QString PropertyInterface;
    QString Property;
    QString ValueSignature;
};

// Why the call does not fit the interfaces an object declares, given as the
// bridge's introspection data of the object (its interface elements); no
// error (isValid() false) when it fits.
QDBusError CallMismatch(const QString& Introspection, const TAccessibleCall& Call);
