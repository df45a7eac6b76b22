#include "platform/widgets/AccessibilityBridgeGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QLibraryInfo>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Where the bridge serves every accessible object, and the name under which
// it opens its connection to the accessibility bus.
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgeConnectionName = QStringLiteral("a11y");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString ComponentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString TableInterface = QStringLiteral("org.a11y.atspi.Table");
const QString ValueInterface = QStringLiteral("org.a11y.atspi.Value");

// What every object answers beside what the bridge declares: the
// accessible's GetInterfaces, which AT-SPI declares and the bridge answers
// (libatspi asks it of every object) but leaves out of its introspection
// data, and the interfaces D-Bus itself gives every object, declared as
// D-Bus defines them. Peer, the third standard one, is answered by libdbus
// before any call reaches the program.
const QLatin1String StandardInterfaces(
    "<interface name=\"org.a11y.atspi.Accessible\">"
    "<method name=\"GetInterfaces\"><arg direction=\"out\" type=\"as\"/></method>"
    "</interface>"
    "<interface name=\"org.freedesktop.DBus.Properties\">"
    "<method name=\"Get\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"s\"/>"
    "<arg direction=\"out\" type=\"v\"/></method>"
    "<method name=\"Set\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"s\"/>"
    "<arg direction=\"in\" type=\"v\"/></method>"
    "<method name=\"GetAll\"><arg direction=\"in\" type=\"s\"/><arg direction=\"out\" type=\"a{sv}\"/></method>"
    "</interface>"
    "<interface name=\"org.freedesktop.DBus.Introspectable\">"
    "<method name=\"Introspect\"><arg direction=\"out\" type=\"s\"/></method>"
    "</interface>");

// AT-SPI's coordinate kinds: the screen, the window, the parent.
constexpr uint CoordinateKinds = 3;

struct TDeclaredProperty {
    QString Type;
    bool Readable = false;
    bool Writable = false;
};

struct TDeclaredMethod {
    // The input arguments' types in order, and their names.
    QString Signature;
    QStringList Names;
};

struct TDeclaredInterface {
    QHash<QString, TDeclaredMethod> Methods;
    QHash<QString, TDeclaredProperty> Properties;
};

using TDeclarations = QHash<QString, TDeclaredInterface>;

TDeclaredProperty PropertyOf(const QXmlStreamAttributes& Attributes)
{
    const QStringView Access = Attributes.value(QLatin1String("access"));
    return {Attributes.value(QLatin1String("type")).toString(), Access.contains(QLatin1String("read")),
            Access.contains(QLatin1String("write"))};
}

// The interfaces the introspection data declares, with the standard ones.
TDeclarations DeclarationsIn(const QString& Introspection)
{
    TDeclarations Declarations;
    QXmlStreamReader Xml(QLatin1String("<node>") + Introspection + StandardInterfaces + QLatin1String("</node>"));
    TDeclaredInterface* Interface = nullptr;
    TDeclaredMethod* Method = nullptr;
    while (!Xml.atEnd()) {
        const QXmlStreamReader::TokenType Token = Xml.readNext();
        if (Token == QXmlStreamReader::EndElement && Xml.name() == QLatin1String("method"))
            Method = nullptr;
        if (Token != QXmlStreamReader::StartElement)
            continue;
        const QStringView Element = Xml.name();
        const QXmlStreamAttributes Attributes = Xml.attributes();
        const QString Name = Attributes.value(QLatin1String("name")).toString();
        if (Element == QLatin1String("interface")) {
            Interface = &Declarations[Name];
        } else if (Interface && Element == QLatin1String("method")) {
            Method = &Interface->Methods[Name];
        } else if (Interface && Element == QLatin1String("property")) {
            Interface->Properties.insert(Name, PropertyOf(Attributes));
        } else if (Method && Element == QLatin1String("arg") &&
                   Attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
            Method->Signature += Attributes.value(QLatin1String("type"));
            Method->Names.append(Name);
        }
    }
    return Declarations;
}

// The interface a call that names none means: the one declaring its method.
QString InterfaceMeant(const TDeclarations& Declarations, const TAccessibleCall& Call)
{
    if (!Call.Interface.isEmpty())
        return Call.Interface;
    for (auto Interface = Declarations.cbegin(); Interface != Declarations.cend(); ++Interface)
        if (Interface->Methods.contains(Call.Member))
            return Interface.key();
    return {};
}

QDBusError PropertyMismatch(const TDeclarations& Declarations, const TAccessibleCall& Call)
{
    const auto Interface = Declarations.constFind(Call.PropertyInterface);
    if (Interface == Declarations.cend())
        return {QDBusError::UnknownInterface, QStringLiteral("No interface %1 here").arg(Call.PropertyInterface)};
    if (Call.Member == QLatin1String("GetAll"))
        return {};
    const auto Property = Interface->Properties.constFind(Call.Property);
    if (Property == Interface->Properties.cend())
        return {QDBusError::UnknownProperty,
                QStringLiteral("No property %1 in %2").arg(Call.Property, Call.PropertyInterface)};
    if (Call.Member == QLatin1String("Get"))
        return Property->Readable
                   ? QDBusError()
                   : QDBusError(QDBusError::AccessDenied, QStringLiteral("%1 cannot be read").arg(Call.Property));
    if (!Property->Writable)
        return {QDBusError::PropertyReadOnly, QStringLiteral("%1 is read only").arg(Call.Property)};
    if (Call.ValueSignature != Property->Type)
        return {QDBusError::InvalidArgs,
                QStringLiteral("%1 takes %2, not %3").arg(Call.Property, Property->Type, Call.ValueSignature)};
    return {};
}

// The signature of a value a Properties.Set carries.
QString SignatureOf(const QVariant& Value)
{
    if (Value.metaType() == QMetaType::fromType<QDBusArgument>())
        return Value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(Value.metaType()));
}

TAccessibleCall CallOf(const QDBusMessage& Message)
{
    TAccessibleCall Call{Message.interface(), Message.member(), Message.signature(), {}, {}, {}};
    const QList<QVariant> Arguments = Message.arguments();
    if (Call.Interface == PropertiesInterface) {
        if (!Arguments.isEmpty())
            Call.PropertyInterface = Arguments[0].toString();
        if (Arguments.size() > 1)
            Call.Property = Arguments[1].toString();
        if (Arguments.size() > 2)
            Call.ValueSignature = SignatureOf(Arguments[2].value<QDBusVariant>().variant());
    }
    return Call;
}

// The object a path of the bridge names: the last part is its id, or root
// for the application.
QAccessibleInterface* InterfaceAt(const QString& Path)
{
    const QString Last = Path.section(QLatin1Char('/'), -1);
    if (Last == QLatin1String("root"))
        return QAccessible::queryAccessibleInterface(qApp);
    bool IsNumber = false;
    const QAccessible::Id Id = Last.toUInt(&IsNumber);
    QAccessibleInterface* const Object = IsNumber ? QAccessible::accessibleInterface(Id) : nullptr;
    return Object && Object->isValid() ? Object : nullptr;
}

QDBusError OutOfRange(const QString& What, int Value)
{
    return {QDBusError::InvalidArgs, QStringLiteral("No %1 %2 here").arg(What).arg(Value)};
}

bool Within(int Value, int Count) { return Value >= 0 && Value < Count; }

// The bridge counts the value's increase and decrease among an object's
// actions, as the value interface offers them.
int ActionCount(QAccessibleInterface& Object)
{
    QStringList Names = Object.actionInterface() ? Object.actionInterface()->actionNames() : QStringList();
    if (Object.valueInterface())
        for (const QString& Step :
             {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()})
            if (!Names.contains(Step))
                Names.append(Step);
    return int(Names.size());
}

bool IsCell(QAccessibleInterface* Cell) { return Cell && Cell->tableCellInterface(); }

// A call's arguments by the names its interface declares them with.
class TNamedArguments {
public:
    TNamedArguments(const QStringList& Names, const QList<QVariant>& Values) : Names(Names), Values(Values) {}
    std::optional<int> Int(const QString& Name) const
    {
        const qsizetype At = Names.indexOf(Name);
        return At < 0 ? std::nullopt : std::optional<int>(Values[At].toInt());
    }
    std::optional<uint> UInt(const QString& Name) const
    {
        const qsizetype At = Names.indexOf(Name);
        return At < 0 ? std::nullopt : std::optional<uint>(Values[At].toUInt());
    }

private:
    const QStringList& Names;
    const QList<QVariant>& Values;
};

// Points and lengths no screen holds, and coordinate kinds AT-SPI does not have.
QDBusError ComponentMismatch(const TNamedArguments& Arguments)
{
    for (const QString& Pixels :
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")})
        if (const std::optional<int> Value = Arguments.Int(Pixels); Value && std::abs(qint64(*Value)) > QWIDGETSIZE_MAX)
            return OutOfRange(Pixels, *Value);
    if (const std::optional<uint> Kind = Arguments.UInt(QStringLiteral("coord_type")); Kind && *Kind >= CoordinateKinds)
        return {QDBusError::InvalidArgs, QStringLiteral("No coordinate kind %1").arg(*Kind)};
    return {};
}

// The handler uses the cell a table call names (or the first of its row or
// column) without asking whether there is one, and the cell at a child
// index among the children; GetRowColumnExtentsAtIndex alone counts that
// index row by row instead, which on a tree with column headers names a
// cell one row further down, past the end on the last row.
QDBusError TableMismatch(const QString& Member, const TNamedArguments& Arguments, QAccessibleInterface& Object)
{
    QAccessibleTableInterface* const Table = Object.tableInterface();
    if (!Table)
        return {QDBusError::UnknownInterface, QStringLiteral("Not a table")};
    const std::optional<int> Row = Arguments.Int(QStringLiteral("row"));
    const std::optional<int> Column = Arguments.Int(QStringLiteral("column"));
    const std::optional<int> Index = Arguments.Int(QStringLiteral("index"));
    if (Row && !Within(*Row, Table->rowCount()))
        return OutOfRange(QStringLiteral("row"), *Row);
    if (Column && !Within(*Column, Table->columnCount()))
        return OutOfRange(QStringLiteral("column"), *Column);
    const int Columns = Table->columnCount();
    if (Index && (!Within(*Index, Object.childCount()) || !IsCell(Object.child(*Index)) || Columns <= 0))
        return OutOfRange(QStringLiteral("cell"), *Index);
    if (Index && Member != QLatin1String("GetRowColumnExtentsAtIndex"))
        return {};
    if (!Row && !Column && !Index)
        return {};
    const QPoint Cell =
        Index ? QPoint(*Index / Columns, *Index % Columns) : QPoint(Row.value_or(0), Column.value_or(0));
    if (!IsCell(Table->cellAt(Cell.x(), Cell.y())))
        return {QDBusError::InvalidArgs, QStringLiteral("No cell there")};
    return {};
}

// Indices and points checked before the bridge uses them, for a call whose
// types fit what its interface declares.
QDBusError ValueMismatch(const QString& Interface, const QDBusMessage& Message, const TDeclaredMethod& Method,
                         QAccessibleInterface& Object)
{
    const QList<QVariant> Values = Message.arguments();
    const TNamedArguments Arguments(Method.Names, Values);
    const std::optional<int> Index = Arguments.Int(QStringLiteral("index"));
    if (Interface == AccessibleInterface && Index && !Within(*Index, Object.childCount()))
        return OutOfRange(QStringLiteral("child"), *Index);
    if (Interface == ActionInterface && Index && !Within(*Index, ActionCount(Object)))
        return OutOfRange(QStringLiteral("action"), *Index);
    if (Interface == ComponentInterface)
        return ComponentMismatch(Arguments);
    if (Interface == TableInterface)
        return TableMismatch(Message.member(), Arguments, Object);
    return {};
}

// The new value a SetCurrentValue asks for, in either form; none for every
// other call.
std::optional<QVariant> ValueToSet(const QString& Interface, const QDBusMessage& Message)
{
    const QList<QVariant> Arguments = Message.arguments();
    if (Interface == ValueInterface && Message.member() == QLatin1String("SetCurrentValue"))
        return Arguments[0];
    if (Interface == PropertiesInterface && Message.member() == QLatin1String("Set") &&
        Arguments[0].toString() == ValueInterface && Arguments[1].toString() == QLatin1String("CurrentValue"))
        return Arguments[2].value<QDBusVariant>().variant();
    return std::nullopt;
}

// A value is set within the object's range (an endless one to its end); what
// is not a number is refused.
QDBusMessage SetCurrentValue(const QDBusMessage& Message, QAccessibleInterface& Object, double Wanted)
{
    QAccessibleValueInterface* const Value = Object.valueInterface();
    if (!Value)
        return Message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No value here"));
    if (std::isnan(Wanted))
        return Message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Not a number"));
    const QVariant Minimum = Value->minimumValue();
    const QVariant Maximum = Value->maximumValue();
    const double Low = Minimum.isValid() ? Minimum.toDouble() : -std::numeric_limits<double>::max();
    const double High = Maximum.isValid() ? Maximum.toDouble() : std::numeric_limits<double>::max();
    Value->setCurrentValue(std::clamp(Wanted, Low, std::max(Low, High)));
    return Message.createReply();
}

// Why the call does not fit the declarations.
QDBusError MismatchWith(const TDeclarations& Declarations, const TAccessibleCall& Call)
{
    const QString InterfaceName = InterfaceMeant(Declarations, Call);
    const auto Interface = Declarations.constFind(InterfaceName);
    if (Interface == Declarations.cend())
        return InterfaceName.isEmpty()
                   ? QDBusError(QDBusError::UnknownMethod, QStringLiteral("No method %1 here").arg(Call.Member))
                   : QDBusError(QDBusError::UnknownInterface,
                                QStringLiteral("No interface %1 here").arg(InterfaceName));
    const auto Method = Interface->Methods.constFind(Call.Member);
    if (Method == Interface->Methods.cend())
        return {QDBusError::UnknownMethod, QStringLiteral("No method %1 in %2").arg(Call.Member, InterfaceName)};
    if (Call.Signature != Method->Signature)
        return {QDBusError::InvalidArgs,
                QStringLiteral("%1 takes (%2), not (%3)").arg(Call.Member, Method->Signature, Call.Signature)};
    if (InterfaceName == PropertiesInterface)
        return PropertyMismatch(Declarations, Call);
    return {};
}

// What the guard answers itself, or nothing when the call goes on to the
// bridge.
std::optional<QDBusMessage> GuardAnswer(const QDBusMessage& Message, QAccessibleInterface& Object,
                                        const TDeclarations& Declarations)
{
    const TAccessibleCall Call = CallOf(Message);
    const QDBusError Mismatch = MismatchWith(Declarations, Call);
    if (Mismatch.isValid())
        return Message.createErrorReply(Mismatch);
    const QString Interface = InterfaceMeant(Declarations, Call);
    if (Interface == PropertiesInterface && Call.Member == QLatin1String("GetAll"))
        return Message.createErrorReply(QDBusError::NotSupported,
                                        QStringLiteral("Only Get and Set of one property are answered here"));
    const TDeclaredMethod Method = Declarations.value(Interface).Methods.value(Call.Member);
    const QDBusError OutOfBounds = ValueMismatch(Interface, Message, Method, Object);
    if (OutOfBounds.isValid())
        return Message.createErrorReply(OutOfBounds);
    if (const std::optional<QVariant> Wanted = ValueToSet(Interface, Message))
        return SetCurrentValue(Message, Object, Wanted->toDouble());
    return std::nullopt;
}

class TBridgeGuard final : public QDBusVirtualObject {
public:
    // Owned by the bridge's handler: the two go together.
    explicit TBridgeGuard(QDBusVirtualObject& Bridge) : QDBusVirtualObject(&Bridge), Bridge(Bridge) {}

    QString introspect(const QString& Path) const override { return Bridge.introspect(Path); }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override
    {
        // A path without an object the bridge turns away itself.
        QAccessibleInterface* const Object = InterfaceAt(Message.path());
        if (Object) {
            if (const std::optional<QDBusMessage> Answer =
                    GuardAnswer(Message, *Object, DeclarationsOf(Message.path()))) {
                Connection.send(*Answer);
                return true;
            }
        }
        return Bridge.handleMessage(Message, Connection);
    }

private:
    // Objects with the same interfaces have the same introspection data:
    // each is read once. There are a few kinds of object, so the store stays
    // small; it starts again should it ever grow.
    const TDeclarations& DeclarationsOf(const QString& Path)
    {
        const QString Introspection = introspect(Path);
        auto Found = Known.constFind(Introspection);
        if (Found == Known.cend()) {
            if (Known.size() >= KindsKept)
                Known.clear();
            Found = Known.insert(Introspection, DeclarationsIn(Introspection));
        }
        return *Found;
    }

    static constexpr qsizetype KindsKept = 64;
    QDBusVirtualObject& Bridge;
    QHash<QString, TDeclarations> Known;
};

void PutGuardInFront()
{
    QDBusConnection Bus(BridgeConnectionName);
    if (!Bus.isConnected())
        return;
    QObject* const Registered = Bus.objectRegisteredAt(AccessiblePath);
    auto* const Bridge = qobject_cast<QDBusVirtualObject*>(Registered);
    if (!Bridge || dynamic_cast<TBridgeGuard*>(Bridge))
        return;
    Bus.unregisterObject(AccessiblePath);
    Bus.registerVirtualObject(AccessiblePath, new TBridgeGuard(*Bridge), QDBusConnection::SubPath);
}

// The bridge registers its handler right after it reports itself active:
// the guard follows once the event loop has come back.
class TBridgeWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool Active) override
    {
        if (Active)
            QTimer::singleShot(0, qApp, PutGuardInFront);
    }
};

// The Qt the program runs on, not the one it was built with: the bridge is
// Qt's own. The guard was made against 6.4's handler and knows no other;
// the game needs 6.4 at least, and a later release is left as it is.
bool BridgeNeedsGuard()
{
    const QVersionNumber Qt = QLibraryInfo::version();
    return Qt.majorVersion() == 6 && Qt.minorVersion() == 4;
}

} // namespace

QDBusError CallMismatch(const QString& Introspection, const TAccessibleCall& Call)
{
    return MismatchWith(DeclarationsIn(Introspection), Call);
}

void GuardAccessibilityBridge()
{
    if (!BridgeNeedsGuard())
        return;
    static TBridgeWatch Watch;
    QAccessible::installActivationObserver(&Watch);
    if (QAccessible::isActive())
        QTimer::singleShot(0, qApp, PutGuardInFront);
}
