/*
 * Raises a list's width hints to its widest line: inserted rows are measured as the model signals
 * them, the maximum stays in widestLine_, and both size hints add the frame and scroll bar to it.
 */
#include "platform/gui/qt/WholeLineList.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace axo::gui {

WholeLineList::WholeLineList(QWidget* parent) : QListWidget(parent) {
    QObject::connect(model(), &QAbstractItemModel::rowsInserted, this,
                     [this](const QModelIndex&, int first, int last) { measure(first, last); });
}

void WholeLineList::measure(int first, int last) {
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.font = font();
    option.fontMetrics = fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    const int before = widestLine_;
    for (int row = first; row <= last; ++row) {
        if (const QListWidgetItem* line = item(row)) {
            option.text = line->text();
            // The style sizes a whole item, so its own padding counts, which the bare text width
            // would miss.
            const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
            widestLine_ = std::max(widestLine_, size.width());
        }
    }
    // Layouts cache size hints, so a wider line would go unnoticed without this call. Lines no
    // wider than before cause no new layout.
    if (widestLine_ != before) updateGeometry();
}

int WholeLineList::wholeLineWidth() const {
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    return widestLine_ + 2 * frameWidth() + scrollBar + contentsMargins().left() + contentsMargins().right();
}

QSize WholeLineList::sizeHint() const {
    QSize hint = QListWidget::sizeHint();
    hint.setWidth(std::max(hint.width(), wholeLineWidth()));
    return hint;
}

// The minimum is raised too, because a layout may shrink a widget below its sizeHint.
QSize WholeLineList::minimumSizeHint() const {
    QSize hint = QListWidget::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), wholeLineWidth()));
    return hint;
}

}  // namespace axo::gui
