#pragma once
// A list box that is as wide as its widest line, so that no line is cut: a
// line that would not fit widens the list (and its window) as it comes. The
// width never goes back, so nothing moves when the list is cleared and
// filled again. For short lists whose every line must be read whole (each
// line is measured once, as it is added).

#include <QListWidget>

namespace axo::gui {

class WholeLineList : public QListWidget {
public:
    explicit WholeLineList(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void measure(int first, int last);
    // The width that shows the widest line so far whole: the line, the
    // frame and room for the vertical scroll bar.
    int wholeLineWidth() const;

    int widestLine_ = 0;
};

}  // namespace axo::gui
