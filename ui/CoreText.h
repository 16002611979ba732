#pragma once

#include "NumberFormat.h"
#include "SharedData.h"

#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <string_view>

/// The window's side of the texts, numbers and fonts the core and the shared data decide: it only
/// turns them into Qt's types.
namespace CoreText {

/// A UTF-8 text of the core or the shared data.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// The texts of a list of the shared data.
template <typename List>
QStringList qsList(const List& texts)
{
    QStringList list;
    for (std::string_view text : texts)
        list << qs(text);
    return list;
}

/// How numbers are written for the reader of this locale: its decimal separator.
inline sim::NumberStyle numberStyle(const QLocale& locale = QLocale())
{
    return {locale.decimalPoint().toStdString()};
}

/// A font of the shared lists (look::fonts) at a size in pixels: pixels, not points, so the layout
/// does not depend on the screen's dpi.
template <typename Families>
QFont font(const Families& families, int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(qsList(families));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

/// The layout's font, as the form's texts are written.
inline QFont layoutFont(int pixelSize, bool bold = false)
{
    return font(look::fonts::layout, pixelSize, bold);
}

} // namespace CoreText
