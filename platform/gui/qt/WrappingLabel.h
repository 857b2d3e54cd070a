#pragma once
// A centred caption that wraps its words and asks for the height its lines
// take at the width it is given, so that a narrow column makes the page
// taller instead of cutting the caption's lines (a layout only knows a
// wrapping label's one-line minimum before it has a width).

#include <QLabel>

namespace axo::gui {

class WrappingLabel : public QLabel {
public:
    WrappingLabel(const QString& text, QWidget* parent);

    // A new text can take more lines or fewer at the same width.
    void setCaption(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitLines();
    int linesHeight(int width) const;
};

}  // namespace axo::gui
