#include "platform/widgets/AccessibilityBridgeGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>

namespace {

// Where the bridge serves every accessible object, and the name under which
// it opens its connection to the accessibility bus.
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgeConnectionName = QStringLiteral("a11y");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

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
