#pragma once
// An up-down control: two arrow buttons that report a delta and hold no
// value (the buddy edit or slider holds it).

#include <QWidget>

#include <functional>

class QToolButton;

namespace axo::gui {

class SpinArrows : public QWidget {
public:
    explicit SpinArrows(QWidget* parent);

    // -1 for the up arrow, +1 for the down arrow.
    std::function<void(int delta)> onDelta;

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace axo::gui
