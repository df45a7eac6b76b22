/*
 * Builds a fixed palette from a table of role colours and lays a widget's own brushes over it.
 * ClassicPalette writes the table into each colour group; PinLayoutPalette starts from that result
 * and walks the same table, so an entry there also decides which of the widget's roles are looked
 * up.
 */
#include "platform/widgets/LayoutLook.h"

#include <QWidget>

namespace {

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

struct TRoleColour {
    QPalette::ColorRole Role;
    QRgb Colour;
};

// Windows' classic scheme, with the grey of its disabled text.
constexpr TRoleColour ClassicColours[] = {
    {QPalette::WindowText, 0x000000},
    {QPalette::Window, 0xF0F0F0},
    {QPalette::Base, 0xFFFFFF},
    {QPalette::AlternateBase, 0xF5F5F5},
    {QPalette::Text, 0x000000},
    {QPalette::Button, 0xF0F0F0},
    {QPalette::ButtonText, 0x000000},
    {QPalette::BrightText, 0xFFFFFF},
    {QPalette::Light, 0xFFFFFF},
    {QPalette::Midlight, 0xE3E3E3},
    {QPalette::Mid, 0xA0A0A0},
    {QPalette::Dark, 0xA0A0A0},
    {QPalette::Shadow, 0x696969},
    {QPalette::Highlight, 0x0078D7},
    {QPalette::HighlightedText, 0xFFFFFF},
    {QPalette::Link, 0x0000FF},
    {QPalette::LinkVisited, 0x800080},
    {QPalette::ToolTipBase, 0xFFFFE1},
    {QPalette::ToolTipText, 0x000000},
    {QPalette::PlaceholderText, 0x808080},
};

constexpr QRgb DisabledText = 0x6D6D6D;

} // namespace

QPalette ClassicPalette()
{
    QPalette Palette;
    for (QPalette::ColorGroup Group : Groups)
        for (const TRoleColour& Entry : ClassicColours)
            Palette.setColor(Group, Entry.Role, QColor(Entry.Colour));
    // Must follow the loop above, which gave the disabled group the same black text as the others.
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(QPalette::Disabled, Role, QColor(DisabledText));
    return Palette;
}

void PinLayoutPalette(QWidget* Root)
{
    const QPalette Own = Root->palette();
    QPalette Pinned = ClassicPalette();
    // Checked group by group: a Base brush set for Active alone stays there, while Inactive and
    // Disabled take the classic white. Brushes are copied whole, so a gradient or texture
    // survives.
    for (QPalette::ColorGroup Group : Groups)
        for (const TRoleColour& Entry : ClassicColours)
            if (Own.isBrushSet(Group, Entry.Role))
                Pinned.setBrush(Group, Entry.Role, Own.brush(Group, Entry.Role));
    Root->setPalette(Pinned);
}
