#include "platform/gui/qt/LampWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QImage>

#include <algorithm>

#include "platform/gui/qt/OffscreenToolkit.h"

namespace axo::gui {
namespace {

// A caption of two lines, set with a line break or wrapped by a column
// narrower than its one line, keeps both lines in a row of natural height.
TEST(LampWidget, ACaptionOfTwoLinesGetsTheHeightOfBothInAGridRow) {
    offscreenToolkit();
    struct Case {
        const char* caption;
        int columnWidth;
    };
    for (const Case& each : {Case{"Litter\nDoor Open", 120}, Case{"Master Caution", 60}, Case{"L Engine Fire", 55}}) {
        SCOPED_TRACE(each.caption);
        QWidget page;
        auto* grid = new QGridLayout(&page);
        auto* lamp = new LampWidget(&page);
        lamp->setCaption(QString::fromUtf8(each.caption));
        grid->addWidget(lamp, 0, 0);
        grid->setRowStretch(1, 1);  // spare room stays below the row, as on the pages
        lamp->setMaximumWidth(each.columnWidth);
        page.resize(400, 400);
        page.show();
        QApplication::processEvents();
        EXPECT_GE(lamp->height(), 2 * lamp->fontMetrics().lineSpacing()) << lamp->width() << " wide";
    }
}

// The darkest pixel of the lamp as drawn, by its lightness.
int darkestLightness(LampWidget& lamp) {
    const QImage image = lamp.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    }
    return darkest;
}

// A disabled lamp (a box for an item no panel of its page carries) looks
// disabled: frame and caption in the palette's disabled text colour, as Qt
// draws a disabled control, not in the black of an enabled one.
TEST(LampWidget, ADisabledLampDrawsItsCaptionGreyed) {
    offscreenToolkit();
    QWidget page;
    auto* lamp = new LampWidget(&page);
    lamp->setCaption(QStringLiteral("PFD CB"));
    lamp->resize(120, 40);
    page.show();
    QApplication::processEvents();
    EXPECT_LT(darkestLightness(*lamp), 40);
    lamp->setEnabled(false);
    const int greyed = lamp->palette().color(QPalette::Disabled, QPalette::WindowText).lightness();
    ASSERT_GT(greyed, 60) << "the style's disabled text is not grey";
    EXPECT_GE(darkestLightness(*lamp), greyed - 10);
}

// A lit lamp that is disabled shows no lit state: the page's own background
// fills it, and enabled again it shows its colour.
TEST(LampWidget, ADisabledLampShowsNoLitState) {
    offscreenToolkit();
    QWidget page;
    auto* lamp = new LampWidget(&page);
    lamp->paint(rgb(255, 255, 0), QStringLiteral("Clock ON"));
    lamp->resize(120, 40);
    page.show();
    QApplication::processEvents();
    const auto fillAt = [&] { return lamp->grab().toImage().pixelColor(3, 3); };
    EXPECT_EQ(fillAt(), QColor(255, 255, 0));
    lamp->setEnabled(false);
    EXPECT_EQ(fillAt(), lamp->palette().color(QPalette::Window));
    lamp->setEnabled(true);
    EXPECT_EQ(fillAt(), QColor(255, 255, 0));
}

}  // namespace
}  // namespace axo::gui
