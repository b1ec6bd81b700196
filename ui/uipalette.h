// The windows' colours: white backgrounds with black text, whatever the desktop's theme.
// Every role is set, so a dark theme's light text never lands on our white.
#pragma once

#include <QColor>
#include <QPalette>

inline QPalette uiPalette() {
    // From the button and window colours Qt works out the rest: black text on white bases,
    // lighter and darker shades of the button for bevels.
    QPalette palette(QColor(240, 240, 240), QColor(255, 255, 255));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0, 102, 204));
        palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(group, QPalette::ToolTipText, QColor(0, 0, 0));
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    return palette;
}
