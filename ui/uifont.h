// The windows' font: Tahoma at a pixel size, else a sans-serif with Chinese glyphs.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

inline QFont uiFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// The font to draw a one-line text in within `width` pixels: `font` itself where the text
// fits, else narrowed (to half its width at most), then smaller as well, but never below
// 7 pixels: a number is drawn whole rather than cut at both ends.
inline QFont fittingFont(const QFont& font, const QString& text, int width) {
    if (text.isEmpty() || width <= 0) return font;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed <= width) return font;
    QFont fitted = font;
    const int stretch = std::max(50, 100 * width / needed);
    fitted.setStretch(stretch);
    const int narrowed = QFontMetrics(fitted).horizontalAdvance(text);
    if (narrowed > width && font.pixelSize() > 0)
        fitted.setPixelSize(std::max(7, font.pixelSize() * width / std::max(narrowed, 1)));
    return fitted;
}
