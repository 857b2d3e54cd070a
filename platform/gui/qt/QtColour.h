/*
 * Converts between ColourRef and QColor by red, green and blue alone; alpha is dropped, so a
 * translucent QColor returns opaque.
 */
#pragma once

#include <QColor>

#include "platform/gui/Colour.h"

namespace axo::gui {

inline QColor toQColor(ColourRef colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

inline ColourRef fromQColor(const QColor& colour) {
    return rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

}  // namespace axo::gui
