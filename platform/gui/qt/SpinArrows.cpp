/*
 * Stacks two arrow buttons and turns each click into a call of onDelta with -1 or +1, keeping no
 * count.
 */
#include "platform/gui/qt/SpinArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace axo::gui {

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding a button down repeats clicked, and so the delta.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return button;
}

}  // namespace

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), up_(arrowButton(this, Qt::UpArrow)), down_(arrowButton(this, Qt::DownArrow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    // onDelta is looked up at each click, so it can be set after construction; while it is empty,
    // clicks do nothing.
    QObject::connect(up_, &QToolButton::clicked, this, [this] { if (onDelta) onDelta(-1); });
    QObject::connect(down_, &QToolButton::clicked, this, [this] { if (onDelta) onDelta(+1); });
}

}  // namespace axo::gui
