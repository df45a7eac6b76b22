#include "platform/widgets/AccessibilityBridgeGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>
#include <optional>

namespace {

// Where the bridge serves every accessible object, and the name under which
// it opens its connection to the accessibility bus.
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgeConnectionName = QStringLiteral("a11y");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString TableInterface = QStringLiteral("org.a11y.atspi.Table");

// The object a path of the bridge names: the last part is its id.
QAccessibleInterface* InterfaceAt(const QString& Path)
{
    bool IsNumber = false;
    const QAccessible::Id Id = Path.section(QLatin1Char('/'), -1).toUInt(&IsNumber);
    return IsNumber ? QAccessible::accessibleInterface(Id) : nullptr;
}

// The table calls whose handler uses the cell at a row and column (or at
// an index) without asking whether there is one: an empty list has none.
// Which cell such a call needs, as (row, column); none for the other calls.
std::optional<QPoint> CellTheCallNeeds(const QDBusMessage& Message, QAccessibleTableInterface& Table)
{
    const QString Member = Message.member();
    const QList<QVariant> Arguments = Message.arguments();
    const int First = Arguments.isEmpty() ? -1 : Arguments[0].toInt();
    const int Second = Arguments.size() < 2 ? -1 : Arguments[1].toInt();
    if (Member == QLatin1String("GetRowExtentAt") || Member == QLatin1String("GetColumnExtentAt") ||
        Member == QLatin1String("IsSelected") || Member == QLatin1String("GetIndexAt"))
        return QPoint(First, Second);
    if (Member == QLatin1String("GetColumnHeader"))
        return QPoint(0, First);
    if (Member == QLatin1String("GetRowHeader"))
        return QPoint(First, 0);
    if (Member == QLatin1String("GetRowColumnExtentsAtIndex")) {
        const int Columns = Table.columnCount();
        return Columns > 0 && First >= 0 ? QPoint(First / Columns, First % Columns) : QPoint(-1, -1);
    }
    return std::nullopt;
}

bool AsksForAMissingCell(const QDBusMessage& Message)
{
    if (Message.interface() != TableInterface)
        return false;
    QAccessibleInterface* const Table = InterfaceAt(Message.path());
    if (!Table || !Table->tableInterface())
        return false;
    const std::optional<QPoint> Needed = CellTheCallNeeds(Message, *Table->tableInterface());
    if (!Needed)
        return false;
    QAccessibleInterface* const Cell = Table->tableInterface()->cellAt(Needed->x(), Needed->y());
    return !Cell || !Cell->tableCellInterface();
}

class TBridgeGuard final : public QDBusVirtualObject {
public:
    // Owned by the bridge's handler: the two go together.
    explicit TBridgeGuard(QDBusVirtualObject& Bridge) : QDBusVirtualObject(&Bridge), Bridge(Bridge) {}

    QString introspect(const QString& Path) const override { return Bridge.introspect(Path); }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override
    {
        if (Message.interface() == PropertiesInterface && Message.arguments().size() < 2) {
            Connection.send(Message.createErrorReply(
                QDBusError::NotSupported, QStringLiteral("Only Get and Set of one property are answered here")));
            return true;
        }
        if (AsksForAMissingCell(Message)) {
            Connection.send(Message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("No cell there")));
            return true;
        }
        return Bridge.handleMessage(Message, Connection);
    }

private:
    QDBusVirtualObject& Bridge;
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

} // namespace

void GuardAccessibilityBridge()
{
    static TBridgeWatch Watch;
    QAccessible::installActivationObserver(&Watch);
    if (QAccessible::isActive())
        QTimer::singleShot(0, qApp, PutGuardInFront);
}
