/*
 * Builds a QtWindow from a small table of controls on an offscreen toolkit and checks it from two
 * sides: through the window's own calls by control id, and through the Qt widgets underneath, by
 * their pixels, geometry and reactions to simulated input. The fixture gives its tests a shown
 * window and a list of the notifications it sent, so a test acts as the program or as the user and
 * then reads that list. Later tests attach further windows as pages of tab bar 1116 and measure
 * how page and window share space. Layout runs from posted events, so events are processed before
 * sizes are read. The opening tests make their own windows, because they must pick the screen and
 * act before the first show.
 */
#include "platform/gui/qt/QtWindow.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSlider>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/qt/BandedProgressBar.h"
#include "platform/gui/qt/CaptionedLamps.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtColour.h"

namespace axo::gui {
namespace {

constexpr ColourRef green = rgb(0, 255, 0);
constexpr ColourRef red = rgb(255, 0, 0);
constexpr ColourRef blue = rgb(0, 0, 255);

// The ids are the handles the tests use, so changing one here means changing it in the tests too.
// The two numbers after the one behind the caption are row and column: lamps 2076 and 2077 share
// row 0 in columns 0 and 1, and the list 1105 stands beside the button 1989 in row 3. Pages
// further down reuse some of these ids on purpose.
constexpr std::array<ControlSpec, 10> controls{{
    {2076, ControlKind::Lamp, "", 0, 0, 0},
    {2077, ControlKind::Lamp, "", 0, 0, 1},
    {1047, ControlKind::Progress, "", 0, 1, 0, 1, 2},
    {1310, ControlKind::Slider, "", 0, 2, 0, 1, 2},
    {1989, ControlKind::Button, "Copy", 0, 3, 0},
    {1105, ControlKind::ListBox, "", 0, 3, 1},
    {1116, ControlKind::TabBar, "", 0, 4, 0, 1, 2},
    {1048, ControlKind::Radio, "All Devices", 7, 5, 0},
    {1049, ControlKind::Radio, "Current Device", 7, 5, 1},
    {2186, ControlKind::MultiLineEdit, "", 0, 6, 0, 1, 2},
}};
constexpr DialogSpec dialog{130, "Main", controls};

// GoogleTest builds a new fixture object for each test, so a test starts with an empty window and,
// since the constructor makes no user input, is expected to start with no notifications.
class QtWindowTest : public ::testing::Test {
protected:
    QtWindowTest() {
        // Notifications are copied into the list, so a test can read them after the call that
        // caused them has returned.
        window.setNotificationHandler([this](const Notification& n) { notifications.push_back(n); });
        window.widget()->resize(400, 300);
        window.show();
    }

    // The cast gives null when the control exists but is of another class, so asking for the wrong
    // widget type shows up as a null pointer rather than as a misread object.
    template <class W> W* widget(int id) { return dynamic_cast<W*>(window.controlWidget(id)); }

    // The colour of a pixel of a control, as the control draws itself now.
    ColourRef pixel(int id, QPoint at) {
        // grab() makes the widget paint itself into a pixmap at once, so the result doesn't depend
        // on a paint event having been delivered. The point is in image pixels, which match widget
        // coordinates at a device pixel ratio of 1.
        QImage image = window.controlWidget(id)->grab().toImage();
        return fromQColor(image.pixelColor(at));
    }
    ColourRef centre(int id) { return pixel(id, window.controlWidget(id)->rect().center()); }

    // Members are initialised in the order they are declared, and Qt needs its application object
    // before the first widget, so this line has to stay above the window.
    QtToolkit& toolkit = offscreenToolkit();  // before any widget
    QtWindow window{dialog, nullptr};
    std::vector<Notification> notifications;
};

// Pixels clearly darker than the fill: drawn text.
int textPixels(const QImage& image, QRect area) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops. A rectangle with top 1 and height 39 covers rows 1 to 39.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Lightness is halfway between the strongest and the weakest colour channel, on a
            // scale of 0 to 255. Pure green, red, blue and yellow all come out at about 127 and
            // stay above the limit, so their fills don't count, while black text at 0 does.
            if (image.pixelColor(x, y).lightness() < 100) ++count;
        }
    }
    return count;
}

TEST_F(QtWindowTest, ALampKeepsItsColourAndTextAcrossHideShowAndResize) {
    window.setControlColorText(2076, green, "Reset");
    window.hide();
    window.show();
    window.widget()->resize(640, 480);
    auto* lamp = widget<LampWidget>(2076);
    EXPECT_EQ(lamp->colour(), green);
    EXPECT_EQ(window.text(2076), "Reset");
    // The point lies near the corner, so it samples the lamp's fill and not the text.
    EXPECT_EQ(pixel(2076, {3, 3}), green);
}

TEST_F(QtWindowTest, AMultiLineCaptionDrawsOneLineAboveTheOther) {
    auto* lamp = widget<LampWidget>(2077);
    // The lamp gets enough height for two lines, and adjustSize() then lays the window out again
    // around the new minimum before anything is drawn.
    lamp->setMinimumSize(120, 80);
    window.widget()->adjustSize();
    window.setControlColorText(2077, rgb(255, 255, 0), "AVN\n1");
    EXPECT_EQ(window.text(2077), "AVN\n1");
    QImage image = lamp->grab().toImage();
    int middle = image.height() / 2;
    // The image is cut at half height and each half must hold dark pixels; one line of text
    // centred on the cut would be far less likely to satisfy a reader than two separate ones, so
    // the caption has two lines. The outermost pixels are left out so that a border isn't counted
    // as text. For an image 80 high, middle is 40, the upper area covers rows 1 to 39 and the
    // lower one rows 40 to 77.
    EXPECT_GT(textPixels(image, QRect(1, 1, image.width() - 2, middle - 1)), 0);
    EXPECT_GT(textPixels(image, QRect(1, middle, image.width() - 2, middle - 2)), 0);
}

TEST_F(QtWindowTest, AProgressBarShowsThreeColouredRangesUpToItsPosition) {
    window.setProgressBackground(1047, rgb(255, 255, 255));
    // The ranges overlap on purpose, and the order of the calls matters: green covers 0 to 100
    // first, and red and blue are expected to win where they are set later.
    window.setProgressBarColour(1047, green, 0, 100);
    window.setProgressBarColour(1047, red, 20, 35);
    window.setProgressBarColour(1047, blue, 80, 100);
    window.setProgressPosition(1047, 90);
    auto* bar = widget<BandedProgressBar>(1047);
    int width = bar->width();
    int y = bar->height() / 2;
    struct Case {
        int percent;
        ColourRef expected;
    };
    // The sampled percentages keep clear of the range limits, so rounding to whole pixels can't
    // move a sample into the next colour. 27 lies in both green and red and must be red. 96 lies
    // in the blue range but beyond the position of 90, so the background must show there.
    for (Case c : {Case{10, green}, Case{27, red}, Case{50, green}, Case{85, blue},
                   Case{96, rgb(255, 255, 255)}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(pixel(1047, {width * c.percent / 100, y}), c.expected);
    }
    EXPECT_EQ(window.progressPosition(1047), 90);
}

TEST_F(QtWindowTest, ClicksAndDoubleClicksReachTheHandler) {
    using Seen = std::pair<int, ControlEvent>;
    // Id and event are compared as one pair, so the right event from the wrong control fails as
    // well.
    struct Case {
        int id;
        bool doubleClick;
        Seen expected;
    };
    const Case cases[] = {
        {2076, false, {2076, ControlEvent::Clicked}},
        {2077, true, {2077, ControlEvent::DoubleClicked}},
        {1989, false, {1989, ControlEvent::Clicked}},
        {1049, false, {1049, ControlEvent::Clicked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this, a notification left by the previous case could satisfy the check for the
        // current one.
        notifications.clear();
        QWidget* target = window.controlWidget(c.id);
        QPoint inside(6, target->height() / 2);  // on a radio's indicator, inside a lamp
        if (c.doubleClick) QTest::mouseDClick(target, Qt::LeftButton, {}, inside);
        else QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        // The assertion has to stop the test here, because back() on an empty vector is undefined.
        // Only the last notification is compared, since a double click also contains a press and
        // release that may be reported before it.
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(Seen(notifications.back().controlId, notifications.back().event), c.expected);
    }
    // The radio button was the last case clicked, so this also shows that the click changed the
    // state and didn't merely send a notification.
    EXPECT_EQ(window.checkedRadioButton(1048, 1049), 1049);
}

TEST_F(QtWindowTest, ASliderReportsWhereTheUserLetItGo) {
    // The range comes before the position because a slider clamps its value to the range it has at
    // that moment.
    window.setSliderRange(1310, 0, 100);
    window.setSliderPosition(1310, 50);  // programmatic: no notification
    EXPECT_TRUE(notifications.empty());
    QWidget* slider = window.controlWidget(1310);
    // With the value at 50 of 0 to 100 the handle sits in the middle of the slider, so a press at
    // the centre takes hold of the handle and not of the groove.
    QPoint handle = slider->rect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QTest::mouseMove(slider, handle + QPoint(slider->width() / 4, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(slider->width() / 4, 0));
    ASSERT_FALSE(notifications.empty());
    const Notification& released = notifications.back();
    EXPECT_EQ(released.controlId, 1310);
    EXPECT_EQ(released.event, ControlEvent::SliderReleased);
    // How many steps a quarter of the width makes depends on the style and its handle size, so the
    // test asks for a move to the right and for agreement with the window, not for an exact value.
    EXPECT_GT(released.value, 50);
    EXPECT_EQ(released.value, window.sliderPosition(1310));
}

// A click on the groove or an arrow key moves the slider as a drag does, and
// that change has ended when it is made.
TEST_F(QtWindowTest, EveryUserChangeOfASliderEndsWithAReleasedReport) {
    struct Case {
        const char* name;
        std::function<void(QSlider&)> act;
    };
    const Case cases[] = {
        {"groove click right of the handle",
         [](QSlider& s) { QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() - 3, s.height() / 2)); }},
        {"right arrow key", [](QSlider& s) { QTest::keyClick(&s, Qt::Key_Right); }},
        {"page up key", [](QSlider& s) { QTest::keyClick(&s, Qt::Key_PageUp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 50 again, so a value above 50 proves that this action moved the
        // slider and not an earlier one.
        window.setSliderRange(1310, 0, 100);
        window.setSliderPosition(1310, 50);
        // Clearing after the reset leaves just what the user's action reports.
        notifications.clear();
        c.act(*widget<QSlider>(1310));
        ASSERT_FALSE(notifications.empty());
        const Notification& last = notifications.back();
        EXPECT_EQ(last.event, ControlEvent::SliderReleased);
        EXPECT_GT(last.value, 50);
        EXPECT_EQ(last.value, window.sliderPosition(1310));
    }
}

// Qt makes the first row current when a list gets the keyboard focus; the
// user has chosen nothing, so nothing is reported and nothing is selected.
TEST_F(QtWindowTest, AListThatGetsTheFocusReportsNoSelection) {
    window.addListItem(1105, "Device A", 3);
    window.addListItem(1105, "Device B", 4);
    auto* list = widget<QListWidget>(1105);
    // The focus event is sent straight to the list, so the list handles it even if the window
    // isn't active. sendEvent() returns after delivery, which is why the event may live on the
    // stack.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &focusIn);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(window.listSelection(1105), -1);

    QTest::keyClick(list, Qt::Key_Down);  // the user moves: that is a choice
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().event, ControlEvent::SelectionChanged);
    EXPECT_EQ(notifications.back().value, window.listSelection(1105));
    EXPECT_GE(window.listSelection(1105), 0);
}

TEST_F(QtWindowTest, RemovingListEntriesKeepsTheOthersAndTheSelectionOfTheRest) {
    for (const char* line : {"one", "two", "three", "four"}) window.addListItem(1105, line, 0);
    // Row 3 is "four". Removing two rows from row 0 leaves "three" and "four", so the selection
    // must follow its entry to row 1. The later removal from row 1 asks for five entries, finds
    // one, and takes the selected entry away, which leaves -1. None of this comes from the user,
    // so no notification is expected.
    window.setListSelection(1105, 3);
    window.removeListItems(1105, 0, 2);
    window.removeListItems(1105, 7, 1);  // out of range: nothing
    EXPECT_EQ(window.listCount(1105), 2);
    EXPECT_EQ(window.listItemText(1105, 0), "three");
    EXPECT_EQ(window.listSelection(1105), 1);
    window.removeListItems(1105, 1, 5);  // clipped to the list
    EXPECT_EQ(window.listCount(1105), 1);
    EXPECT_EQ(window.listSelection(1105), -1);
    EXPECT_TRUE(notifications.empty());
}

// The width the style gives a list line of the text, as the list's view lays it out.
int styledWidth(const QListWidget& list, const QString& text) {
    // The option is filled by hand with the font and text of the line. HasDisplay tells the style
    // that there is text to measure; without it the text would not count towards the width.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
}

// Every line of a list can be scrolled to whole, however many shorter ones
// follow it, and a cleared list forgets its widest line.
TEST_F(QtWindowTest, EveryListLineIsAsWideAsTheWidestSoFar) {
    auto* list = widget<QListWidget>(1105);
    const QString wide = QStringLiteral("Index 6: Cessna Flap and Throttle Console 0xD02A (3 items), the widest");
    // Leading tabs make a line wider than its few characters suggest, so its width has to be
    // measured as the style draws it.
    const QString tabbed = QStringLiteral("\t\tDevice Selector: 0");
    for (const QString& text : {QStringLiteral("one"), wide, QStringLiteral("two"), tabbed}) {
        window.addListItem(1105, text.toStdString(), 0);
    }
    for (int line = 0; line < 50; ++line) window.addListItem(1105, "a shorter line " + std::to_string(line), 0);
    // The list view may put its layout off until events are processed, so the rectangles are read
    // after this.
    QCoreApplication::processEvents();
    // The rows stand for the different cases: row 0 was added before the widest line, row 1 is
    // that line, row 3 is the tabbed one, and the last row comes after fifty shorter ones.
    for (int row : {0, 1, 3, list->count() - 1}) {
        const int shown = list->visualItemRect(list->item(row)).width();
        EXPECT_GE(shown, styledWidth(*list, wide)) << row;
        EXPECT_GE(shown, styledWidth(*list, tabbed)) << row;
    }
    window.clearList(1105);
    window.addListItem(1105, "one", 0);
    QCoreApplication::processEvents();
    // A width remembered from before the clear would make this single short line as wide as the
    // old widest one.
    EXPECT_LT(list->visualItemRect(list->item(0)).width(), styledWidth(*list, wide));
}

TEST_F(QtWindowTest, ProgramChangesOfListsAndTabsDoNotNotify) {
    window.addListItem(1105, "Device A", 3);
    window.addListItem(1105, "Device B", 4);
    window.setListSelection(1105, 1);
    window.addTab(1116, "Main");
    window.addTab(1116, "Breakers");
    window.setCurrentTab(1116, 1);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(window.listItemData(1105, window.listSelection(1105)), 4);
    EXPECT_EQ(window.currentTab(1116), 1);

    auto* list = widget<QListWidget>(1105);
    // An item view takes its mouse input on the viewport, and visualItemRect() answers in the
    // viewport's coordinates, so the click must go there and not to the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Exactly one is required: a click changes both the current row and the selection, yet the
    // user made one choice. The value reported is the row, 0, and not the entry's data, which is
    // 3.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].event, ControlEvent::SelectionChanged);
    EXPECT_EQ(notifications[0].value, 0);
}

// A tab's data and caption stay with its tab when tabs are inserted before
// it or removed.
TEST_F(QtWindowTest, TabDataFollowsItsTab) {
    // Tab A starts at index 0 with 11. Inserting B in front moves A to index 1, and removing B
    // brings it back to 0, with its data and caption at each step. Asking past the last tab, or on
    // an id the window doesn't have, gives -1 for data, and a missing tab gives an empty caption.
    window.addTab(1116, "A");
    window.setTabData(1116, 0, 11);
    window.insertTab(1116, 0, "B");
    window.setTabData(1116, 0, 22);
    EXPECT_EQ(window.tabData(1116, 1), 11);
    EXPECT_EQ(window.listItemText(1116, 1), "A");
    window.removeTab(1116, 0);
    EXPECT_EQ(window.tabData(1116, 0), 11);
    EXPECT_EQ(window.listItemText(1116, 0), "A");
    EXPECT_EQ(window.listItemText(1116, 1), "");
    EXPECT_EQ(window.tabData(1116, 5), -1);
    EXPECT_EQ(window.tabData(999, 0), -1);
}

// Typing Return in a multi-line edit adds a line and notifies the change.
TEST_F(QtWindowTest, AMultiLineEditHoldsLinesAndNotifiesTyping) {
    auto* edit = widget<QPlainTextEdit>(2186);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "l 2");
    QTest::keyClick(edit, Qt::Key_Return);
    // The edit's text joins its lines with a newline character, so the Return typed after "l 2"
    // reads back as a trailing newline.
    EXPECT_EQ(window.text(2186), "l 2\n");
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().controlId, 2186);
    EXPECT_EQ(notifications.back().event, ControlEvent::EditChanged);
    window.setText(2186, "a\nb");
    EXPECT_EQ(window.text(2186), "a\nb");
}

// Callers may address a control without checking that the window has it: setters then do nothing,
// and queries answer -1, an empty text or false.
TEST_F(QtWindowTest, AnIdMissingFromTheWindowIsANoOp) {
    window.setControlColorText(4242, red, "x");
    window.setText(4242, "x");
    window.setProgressPosition(4242, 3);
    window.setListSelection(4242, 0);
    EXPECT_FALSE(window.hasControl(4242));
    EXPECT_EQ(window.addListItem(4242, "x", 0), -1);
    EXPECT_EQ(window.sliderPosition(4242), -1);
    EXPECT_EQ(window.text(4242), "");
    // The kinds that do not take an operation ignore it as well.
    window.setControlColorText(1105, red, "x");
    EXPECT_EQ(window.listCount(1105), 0);
}

TEST_F(QtWindowTest, PagesLieUnderTheTabBarAndAreShownByTheirOwner) {
    // The array and the spec are static so that the spec, being constexpr, can refer to the
    // array's address as a constant.
    static constexpr std::array<ControlSpec, 1> pageControls{{{2076, ControlKind::Lamp, "page lamp"}}};
    static constexpr DialogSpec pageSpec{186, "Breakers", pageControls};
    // The page is owned by this local pointer and so is destroyed at the end of the test, before
    // the fixture's window that serves as its parent.
    auto page = toolkit.createWindow(pageSpec, &window, 1116);
    auto* qtPage = dynamic_cast<QtWindow*>(page.get());
    EXPECT_EQ(qtPage->widget()->parentWidget(), window.pageArea(1116));
    // Creating a page doesn't show it; its owner decides when that happens.
    EXPECT_FALSE(page->isShown());
    page->show();
    EXPECT_TRUE(page->isShown());
    page->setControlColorText(2076, red, "Tripped");
    EXPECT_EQ(page->text(2076), "Tripped");
    EXPECT_EQ(window.text(2076), "");  // the same id on another window is another control
}

// A scroll area puts its content inside a viewport widget, so the scroll area is two parents above
// the page area. The result is null when the id has no page area or when that ancestor is no
// scroll area.
QScrollArea* roomOf(QtWindow& window, int tabBarId) {
    QWidget* area = window.pageArea(tabBarId);
    return area ? dynamic_cast<QScrollArea*>(area->parentWidget()->parentWidget()) : nullptr;
}

// The window's minimum does not follow its largest page, shown or hidden: a
// page taller than its room keeps its own size and scrolls.
TEST_F(QtWindowTest, APageTallerThanItsRoomScrollsAndLeavesTheWindowsMinimum) {
    static constexpr std::array<ControlSpec, 1> smallControls{{{2076, ControlKind::Lamp, "small"}}};
    static constexpr DialogSpec smallSpec{186, "Small", smallControls};
    const std::vector<ControlSpec> tallControls = captionedLamps(60, 2);
    const DialogSpec tallSpec{187, "Tall", tallControls};
    auto small = toolkit.createWindow(smallSpec, &window, 1116);
    auto tall = toolkit.createWindow(tallSpec, &window, 1116);
    QWidget* tallWidget = dynamic_cast<QtWindow*>(tall.get())->widget();
    // The tall page's own minimum is the yardstick: if the window's minimum reached it, the page
    // would be setting the window's size.
    const int tallNeeds = tallWidget->minimumSizeHint().height();
    small->show();
    QCoreApplication::processEvents();
    EXPECT_LT(window.widget()->minimumSizeHint().height(), tallNeeds) << "a hidden page sets the minimum";

    small->hide();
    tall->show();
    QCoreApplication::processEvents();
    EXPECT_LT(window.widget()->minimumSizeHint().height(), tallNeeds) << "the shown page sets the minimum";
    QScrollArea* room = roomOf(window, 1116);
    ASSERT_NE(room, nullptr);
    EXPECT_GE(tallWidget->height(), tallNeeds) << "the page is squeezed";
    // The scroll bar's maximum plus the visible height is the full extent that can be reached. A
    // page 2000 high in a viewport of 300 needs a maximum of at least 1700, or its last rows could
    // never be seen.
    EXPECT_GE(room->verticalScrollBar()->maximum() + room->viewport()->height(), tallWidget->height());
}

// A widget's height as a layout gives it when it has room to spare.
int naturalHeight(const QWidget& widget) {
    // A minimum size set on the widget wins over a smaller size hint, as it does in a layout.
    return widget.sizeHint().expandedTo(widget.minimumSize()).height();
}

// In a window taller than the page, the rows keep their natural height:
// a caption stands right above its lamp and the spare room is below the
// last row. A list of the page takes the room instead.
TEST_F(QtWindowTest, APagesRowsKeepTheirNaturalHeightInATallWindow) {
    const std::vector<ControlSpec> oneRow = captionedLamps(3, 3);
    const DialogSpec rowSpec{186, "Lights", oneRow};
    static constexpr std::array<ControlSpec, 2> listControls{{{2076, ControlKind::Lamp, "Clock ON", 0, 0, 0},
                                                              {2185, ControlKind::ListBox, "", 0, 1, 0}}};
    static constexpr DialogSpec listSpec{187, "Console", listControls};
    auto row = toolkit.createWindow(rowSpec, &window, 1116);
    auto withList = toolkit.createWindow(listSpec, &window, 1116);
    window.widget()->resize(600, 1400);
    row->show();
    QCoreApplication::processEvents();
    auto& rowWindow = dynamic_cast<QtWindow&>(*row);
    QWidget* lamp = rowWindow.controlWidget(2300);
    QWidget* caption = rowWindow.controlWidget(2049);
    const int pageHeight = rowWindow.widget()->height();
    // This secures the premise: if the page had no spare height, the checks on natural height
    // would pass without proving anything.
    ASSERT_GT(pageHeight, 600);
    EXPECT_EQ(lamp->height(), naturalHeight(*lamp));
    // Both positions are relative to the parent widget, so they can be compared directly. The 12
    // pixels leave room for the layout's spacing.
    EXPECT_LE(lamp->y() - caption->geometry().bottom(), 12) << "the caption floats above its lamp";
    EXPECT_GT(pageHeight - lamp->geometry().bottom(), pageHeight / 2) << "the spare room is not below";

    row->hide();
    withList->show();
    QCoreApplication::processEvents();
    QWidget* list = dynamic_cast<QtWindow&>(*withList).controlWidget(2185);
    // The first page's height is reused as the measure, because both pages fill the same room
    // under the tab bar.
    EXPECT_GT(list->height(), pageHeight / 2);
    QWidget* clock = dynamic_cast<QtWindow&>(*withList).controlWidget(2076);
    EXPECT_EQ(clock->height(), naturalHeight(*clock));
}

// In a window wider than the page, a lamp and a button keep their natural
// width: alone on the page, two side by side, and below a wide list that
// widens their column.
TEST_F(QtWindowTest, APagesLampsAndButtonsKeepTheirNaturalWidthInAWideWindow) {
    static constexpr std::array<ControlSpec, 1> oneLamp{{{1928, ControlKind::Lamp, "Clock", 0, 0, 0}}};
    static constexpr std::array<ControlSpec, 2> twoLamps{{{2076, ControlKind::Lamp, "L No Transfer", 0, 0, 0},
                                                          {2077, ControlKind::Lamp, "R No Transfer", 0, 0, 1}}};
    static constexpr std::array<ControlSpec, 4> underAList{{{1105, ControlKind::ListBox, "", 0, 0, 0},
                                                            {2300, ControlKind::Lamp, "B 1", 0, 1, 0},
                                                            {2301, ControlKind::Lamp, "B 2", 0, 1, 1},
                                                            {1989, ControlKind::Button, "Go", 0, 2, 0}}};
    struct Case {
        DialogSpec spec;
        std::vector<int> ids;
    };
    // Each case names a page and the controls on it whose width is checked; the list in the third
    // isn't among them, since it is there to widen the column.
    const Case cases[] = {{{138, "One lamp", oneLamp}, {1928}},
                          {{150, "Two lamps", twoLamps}, {2076, 2077}},
                          {{160, "Under a list", underAList}, {2300, 2301, 1989}}};
    window.widget()->resize(1200, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.title);
        auto page = toolkit.createWindow(c.spec, &window, 1116);
        auto& qtPage = dynamic_cast<QtWindow&>(*page);
        // The lines go in before the page is shown, so its first layout already has to deal with
        // the wide list.
        if (c.spec.dialogId == 160) {
            for (int line = 0; line < 3; ++line)
                qtPage.addListItem(1105, "A device of a long model name that widens its column", 0);
        }
        page->show();
        QCoreApplication::processEvents();
        // The page must really be wide, or a control stretched to its column could not be told
        // from one at its natural width.
        ASSERT_GT(qtPage.widget()->width(), 800);
        for (int id : c.ids) {
            QWidget* control = qtPage.controlWidget(id);
            // Equality is needed here: a larger width means the control was stretched, a smaller
            // one that it was squeezed.
            EXPECT_EQ(control->width(), std::max(control->sizeHint().width(), control->minimumWidth())) << id;
        }
        page->hide();
    }
}

// A caption that wraps in a narrow column keeps every line: the page grows
// instead of cutting the caption's lines.
TEST_F(QtWindowTest, AWrappedCaptionIsNeverCut) {
    std::vector<ControlSpec> cells;
    for (int i = 0; i < 6; ++i) {
        cells.push_back({2049 + i, ControlKind::Label, "BUTTON 430 530 PUSH SQUELCH AND MORE", 0, 0, i});
        cells.push_back({2076 + i, ControlKind::Lamp, "", 0, 1, i});
    }
    DialogSpec pageSpec{186, "Captions", cells};
    QtWindow page(pageSpec, nullptr);
    // Six columns share 480 pixels, at most 80 each, which is too narrow for the caption on one
    // line.
    page.widget()->resize(480, 40);
    page.show();
    // The height of a wrapped caption depends on the width that an earlier layout gave it, so one
    // round of layout can post another; a few passes let it settle.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    auto* caption = dynamic_cast<QLabel*>(page.controlWidget(2049));
    ASSERT_NE(caption, nullptr);
    // This makes sure that the caption does wrap. With a single line the next check would hold
    // even if wrapped lines were cut.
    EXPECT_GT(caption->heightForWidth(caption->width()), caption->fontMetrics().lineSpacing());
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));

    // Wide enough for one line each, as once the window takes its size: the
    // page asks for one line's height again.
    const int wrapped = page.widget()->minimumSizeHint().height();
    // Room for six captions on one line each, plus 200 pixels for margins and spacing.
    page.widget()->resize(6 * caption->fontMetrics().horizontalAdvance(caption->text()) + 200, 40);
    // The page learns of its new width through events, so the condition is polled. It needs both:
    // the caption's minimum below two lines, and the page's own minimum below what it was while
    // wrapped.
    EXPECT_TRUE(axo::testing::eventually([&] {
        QCoreApplication::processEvents();
        return caption->minimumHeight() < 2 * caption->fontMetrics().lineSpacing() &&
               page.widget()->minimumSizeHint().height() < wrapped;
    })) << caption->minimumHeight() << ", the page at least " << page.widget()->minimumSizeHint().height();
}

TEST_F(QtWindowTest, AGrabbedPageShowsThePaintedLamp) {
    std::vector<ControlSpec> cells;
    for (int i = 0; i < 6; ++i) {
        // Captions and lamps take alternate rows, three to a row. For i = 4 the caption lands in
        // row 2, column 1, and its lamp, 2080, in row 3, column 1, right below it.
        cells.push_back({2049 + i, ControlKind::Label, "Bus Feeder", 0, 2 * (i / 3), i % 3});
        cells.push_back({2076 + i, ControlKind::Lamp, "", 0, 2 * (i / 3) + 1, i % 3});
    }
    DialogSpec pageSpec{186, "Breakers", cells};
    QtWindow page(pageSpec, nullptr);
    page.widget()->resize(360, 200);
    page.show();
    page.setControlColorText(2080, green, "Reset");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString file = QDir(folder.path()).filePath("page.png");
    // PNG keeps colours exactly, so the lamp's green can be compared for equality after the image
    // has been through a file. The temporary folder removes itself when it goes out of scope.
    ASSERT_TRUE(page.widget()->grab().save(file, "PNG"));
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    QWidget* lamp = page.controlWidget(2080);
    QRect area(lamp->mapTo(page.widget(), QPoint(0, 0)), lamp->size());
    // The grabbed image can have more pixels than the widget has units. With a page 360 wide and
    // an image 720 wide the scale is 2, and a lamp at x = 120 is found at 240.
    double scale = image.width() / double(page.widget()->width());
    QRect inImage(int(area.x() * scale), int(area.y() * scale), int(area.width() * scale),
                  int(area.height() * scale));
    EXPECT_EQ(fromQColor(image.pixelColor(inImage.x() + 3, inImage.y() + 3)), green);
    // Two pixels are taken off each side so that the lamp's border isn't mistaken for text.
    EXPECT_GT(textPixels(image, inImage.adjusted(2, 2, -2, -2)), 0);
}

// The keys Qt's tab widgets take switch the tabs, round the ends, from
// wherever the focus is in the window; a disabled tab is passed over.
TEST_F(QtWindowTest, TheKeyboardSwitchesTheTabs) {
    for (const char* caption : {"one", "two", "three", "four"}) window.addTab(1116, caption);
    auto* tabs = dynamic_cast<QTabBar*>(window.controlWidget(1116));
    ASSERT_NE(tabs, nullptr);
    tabs->setTabEnabled(2, false);
    // Qt gives keyboard focus and shortcuts to the active window, so the test waits for activation
    // before it sends keys.
    window.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
    // The focus goes into the multi-line edit, which has uses of its own for Tab and the page
    // keys. Switching tabs from there shows that the window takes these keys ahead of the focused
    // control.
    QWidget* focus = window.controlWidget(2186);
    focus->setFocus();
    // The steps build on one another, so their order matters: from tab 0 they go to 1, 3, 0, 3, 1
    // and 0, passing the disabled tab 2 in both directions. Going back is tried with Backtab and
    // with Tab plus Shift, since either form can arrive for the same keys.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 3},  // past the disabled third
        {Qt::Key_Tab, Qt::ControlModifier, 0},       // round the end
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
    };
    window.setCurrentTab(1116, 0);
    notifications.clear();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tab);
        QTest::keyClick(focus, step.key, step.modifiers);
        EXPECT_EQ(window.currentTab(1116), step.tab);
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back().controlId, 1116);
        EXPECT_EQ(notifications.back().event, ControlEvent::SelectionChanged);
        EXPECT_EQ(notifications.back().value, step.tab);
    }
}

// A window opens at the size its largest page wants, whichever page is
// shown, within its screen's available area; a page larger than that
// scrolls. Qt on its own opens it at the shown page's size, bounded by two
// thirds of the screen.
TEST(QtWindowOpening, AWindowOpensAtItsLargestPagesSizeWithinItsScreen) {
    QtToolkit& toolkit = offscreenToolkit();
    for (const QSize screenSize : {QSize(1366, 768), QSize(1920, 1080)}) {
        for (const int lamps : {4, 24, 120}) {
            SCOPED_TRACE(::testing::Message() << screenSize.width() << " x " << screenSize.height() << ", " << lamps);
            QScreen* screen = offscreenScreen(screenSize);
            ASSERT_NE(screen, nullptr);
            QtWindow opened{dialog, nullptr};
            // The window is placed on the screen before it is shown, because its opening size is
            // limited by the screen it is on.
            opened.widget()->move(screen->geometry().topLeft());
            static constexpr std::array<ControlSpec, 1> smallControls{{{2076, ControlKind::Lamp, "small"}}};
            static constexpr DialogSpec smallSpec{186, "Small", smallControls};
            const std::vector<ControlSpec> largeControls = captionedLamps(lamps, 2);
            const DialogSpec largeSpec{187, "Large", largeControls};
            auto small = toolkit.createWindow(smallSpec, &opened, 1116);
            auto large = toolkit.createWindow(largeSpec, &opened, 1116);
            // The large page stays hidden, so the window can't get its size from the page on show
            // and has to ask the hidden one.
            small->show();  // the first tab's page
            opened.show();
            QCoreApplication::processEvents();
            QWidget* largeWidget = dynamic_cast<QtWindow&>(*large).widget();
            QScrollArea* room = roomOf(opened, 1116);
            const QSize available = screen->availableGeometry().size();
            // The frame includes the window's title bar and borders, which must fit on the screen
            // along with the content.
            const QSize frame = opened.widget()->frameGeometry().size();
            EXPECT_LE(frame.width(), available.width());
            EXPECT_LE(frame.height(), available.height());
            const QSize needs = largeWidget->sizeHint() + QSize(8, 8);  // the page area's margins
            // Two outcomes are right. If the page doesn't fit, it scrolls, and then the window
            // must use the full available height. If it fits, the room may exceed what the page
            // wants by no more than two pixels.
            if (room->viewport()->height() < needs.height()) {
                EXPECT_EQ(frame.height(), available.height()) << "room is left on the screen";
            } else {
                EXPECT_LE(room->viewport()->height(), needs.height() + 2) << "larger than the page wants";
            }
            EXPECT_GE(room->viewport()->width(), needs.width());
        }
    }
}

// A window shown before its pages come grows to what a larger page wants
// when told (its frame within the screen), until its user resizes it (the
// window system's resize, as an edge's drag) or maximises it: then a larger
// page leaves its size alone. It never shrinks, and a page has no say.
TEST(QtWindowOpening, AShownWindowTakesItsPagesSizeUntilItsUserPlacesIt) {
    QtToolkit& toolkit = offscreenToolkit();
    QScreen* screen = offscreenScreen(QSize(1920, 1080));
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    // The caller has to keep the returned page: dropping the pointer destroys it, and its wish for
    // space with it. The cells and the spec end with the lambda while the page lives on.
    const auto largerPage = [&](QtWindow& window, int lamps) {
        const std::vector<ControlSpec> cells = captionedLamps(lamps, 4);
        const DialogSpec spec{187, "Lamps", cells};
        std::unique_ptr<Window> page = toolkit.createWindow(spec, &window, 1116);
        page->show();
        return page;
    };
    enum class Placed { kNot, kResized, kMaximised };
    for (const Placed placed : {Placed::kNot, Placed::kResized, Placed::kMaximised}) {
        SCOPED_TRACE(static_cast<int>(placed));
        QtWindow shown{dialog, nullptr};
        QWidget& widget = *shown.widget();
        // The window starts away from the screen's corner, so growing could push its frame past
        // the edge; the check on the frame below covers that.
        widget.move(room.topLeft() + QPoint(400, 300));
        shown.show();
        // windowHandle() is null until the native window exists, and the cases below act on that
        // handle, so the test waits until the window is exposed.
        ASSERT_TRUE(axo::testing::eventually([&] {
            QCoreApplication::processEvents();
            return widget.windowHandle() && widget.windowHandle()->isExposed();
        }));
        const QSize opened = widget.size();
        auto first = largerPage(shown, 24);
        shown.takeWantedSize();
        QCoreApplication::processEvents();
        const QSize grown = widget.size();
        EXPECT_GT(grown.height(), opened.height());
        EXPECT_TRUE(room.contains(widget.frameGeometry())) << "the frame reaches beyond the screen";

        // Resizing the QWindow instead of the widget makes the new size reach the widget as one
        // coming from the window system. Calling resize() on the widget would be the program's
        // change and not the user's.
        if (placed == Placed::kResized) widget.windowHandle()->resize(grown + QSize(30, 20));
        if (placed == Placed::kMaximised) widget.showMaximized();
        // In the resized case this waits until the widget has taken the new size. In the other two
        // the condition holds at once, after one round of events.
        ASSERT_TRUE(axo::testing::eventually([&] {
            QCoreApplication::processEvents();
            return placed != Placed::kResized || widget.size() == grown + QSize(30, 20);
        }));
        const QSize before = widget.size();
        auto second = largerPage(shown, 60);
        shown.takeWantedSize();
        dynamic_cast<QtWindow&>(*second).takeWantedSize();
        QCoreApplication::processEvents();
        if (placed == Placed::kNot) EXPECT_GT(widget.height(), before.height());
        else EXPECT_EQ(widget.size(), before);
    }
}

// A list draws each line's text, the selected line on the style's highlight.
TEST_F(QtWindowTest, AListDrawsItsLinesWithTheSelectedOneHighlighted) {
    auto* list = widget<QListWidget>(1105);
    window.widget()->resize(600, 500);
    for (const char* text : {"Index  0: Turbo Master Panel (0xD001)", "Index  1: Avionics Stack (0xD02F)"}) {
        window.addListItem(1105, text, 0);
    }
    window.setListSelection(1105, 1);
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const double scale = image.width() / double(list->viewport()->width());
    // Turns a rectangle in viewport coordinates into one in image pixels, which differ when the
    // device pixel ratio isn't 1.
    const auto inImage = [scale](QRect rect) {
        return QRect(int(rect.x() * scale), int(rect.y() * scale), int(rect.width() * scale), int(rect.height() * scale));
    };
    const QRect plain = inImage(list->visualItemRect(list->item(0)));
    const QRect selected = inImage(list->visualItemRect(list->item(1)));
    // The style picks the highlight by whether the window is active, which this test doesn't
    // control, so either colour is accepted.
    const QColor highlight = list->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor activeHighlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // One pixel in from the corner shows the line's background and not its text; the unselected
    // line must have another colour at the same spot.
    const QColor corner = image.pixelColor(selected.topLeft() + QPoint(1, 1));
    EXPECT_TRUE(corner == highlight || corner == activeHighlight) << corner.name().toStdString();
    EXPECT_NE(image.pixelColor(plain.topLeft() + QPoint(1, 1)), corner);
    EXPECT_GT(textPixels(image, plain), 20) << "the line's text is not drawn";
    int drawnOnHighlight = 0;
    // Text on a highlight may be light, so textPixels() could miss it. Here each pixel that
    // differs from the background counts instead.
    for (int y = selected.top(); y <= selected.bottom(); ++y) {
        for (int x = selected.left(); x <= selected.right(); ++x) drawnOnHighlight += image.pixelColor(x, y) != corner;
    }
    EXPECT_GT(drawnOnHighlight, 20) << "the selected line's text is not drawn";
}

}  // namespace
}  // namespace axo::gui
