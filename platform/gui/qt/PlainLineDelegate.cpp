/*
 * Paints a row directly with QPainter and measures its text only when the model gives no size.
 * Both paths read the display text and the option's font and share textMargin, so the measured
 * width includes the offset at which the text is drawn. Nothing is kept between calls: colours,
 * font and state come from the option each time.
 */
#include "platform/gui/qt/PlainLineDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace axo::gui {

namespace {

// Disabled is tested first, so a disabled row in the active window still gets the disabled
// colours.
QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

// The room the style leaves left of an item's text.
int textMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1 : 4;
}

}  // namespace

void PlainLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette::ColorGroup group = colourGroup(option);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect room = option.rect.adjusted(textMargin(option), 0, 0, 0);
    // Tabs need the rectangle form of drawText, whose flags expand them; the point form below
    // takes no flags.
    if (text.contains(u'\t')) {
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, text);
    } else {
        // Drawn at its baseline: no layout of the text beyond its shaping.
        const QFontMetrics metrics(option.font);
        // Centres the font's height in the row: top 40, row height 20, font height 16 and ascent
        // 12 give 40 + 2 + 12 = 54.
        const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        painter->drawText(QPoint(room.left(), baseline), text);
    }
    painter->restore();
}

QSize PlainLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid()) return hint.toSize();
    const QFontMetrics metrics(option.font);
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * textMargin(option),
            metrics.height()};
}

}  // namespace axo::gui
