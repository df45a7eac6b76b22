#include "platform/widgets/LayoutFonts.h"

#include "platform/widgets/FontStandIns.h"

#include <QVariant>
#include <QWidget>

namespace {

void ApplyOwnHeight(QWidget* Widget)
{
    const QVariant Height = Widget->property("fontHeight");
    if (!Height.isValid())
        return;
    QFont Font = Widget->font();
    Font.setPixelSize(Height.toInt());
    Font.setStretch(LayoutFontStretch(Font));
    Widget->setFont(Font);
}

} // namespace

void ApplyLayoutFontHeights(QWidget* Root)
{
    ApplyOwnHeight(Root);
    // Parents come before their children, so inherited sizes are in place
    // before a child sets its own.
    for (QWidget* Child : Root->findChildren<QWidget*>())
        ApplyOwnHeight(Child);
}
