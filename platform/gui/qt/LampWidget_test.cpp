#include "platform/gui/qt/LampWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>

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

}  // namespace
}  // namespace axo::gui
