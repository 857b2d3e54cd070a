#pragma once
// Draws each line of a list box as plain text on the style's colours (the
// selected line highlighted), at the style's text margin. The style's own
// item drawing lays a line's text out three times (its size, its elision,
// its drawing), and a console list shows every one of its visible lines
// anew on each tick; a line of these lists is never elided (the list
// scrolls sideways to the widest).

#include <QAbstractItemDelegate>

namespace axo::gui {

class PlainLineDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The line's own size hint (the lists set one on every line).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace axo::gui
