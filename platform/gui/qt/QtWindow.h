#pragma once
// A Window on Qt 6 Widgets: the table's controls in a grid layout, each
// found by its control id. The window owns its widget unless a parent
// widget (a page's dialog) deleted it first.

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "platform/gui/DialogSpec.h"
#include "platform/gui/Window.h"

class QButtonGroup;
class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QTabBar;

namespace axo::gui {

class QtWindow : public Window {
public:
    // A top-level window when parent is null, else a hidden child of parent.
    QtWindow(const DialogSpec& spec, QWidget* parent);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    QWidget* widget() const { return widget_; }
    // The widget of a control, null when the window lacks the id.
    QWidget* controlWidget(int id) const;
    // Where the pages of tab bar tabBarId go, null when there is no such tab bar.
    QWidget* pageArea(int tabBarId) const;
    // Puts a page widget into the page area of tab bar tabBarId.
    bool adoptPage(int tabBarId, QWidget* page);

    // Runs when the window is closed (close(), or the user's close when no
    // notification handler is set).
    std::function<void()> onClosed;
    // The user's close: the dialog's cancel when a notification handler is
    // set (its own quit runs), else close().
    void userClose();

    // Window
    int dialogId() const override { return dialogId_; }
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void show() override;
    // The first show of a top-level window as a dialog box of owner's
    // window: transient for it (a window manager keeps it above that
    // window) and over its middle.
    void showOver(const QWidget& owner);
    void hide() override;
    bool isShown() const override;
    void close() override;
    void addControls(std::span<const ControlSpec> controls) override;
    void takeWantedSize() override;

    // ControlSurface
    bool hasControl(int id) const override;
    void setControlColorText(int id, ColourRef colour, std::string_view text) override;
    void setControlColor(int id, ColourRef colour) override;
    void setText(int id, std::string_view text) override;
    std::string text(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool isEnabled(int id) const override;
    void setVisible(int id, bool visible) override;
    void setToolTip(int id, std::string_view text) override;
    std::string toolTip(int id) const override;
    void setSliderRange(int id, int minimum, int maximum) override;
    void setSliderPosition(int id, int position) override;
    void setSliderTickFrequency(int id, int frequency) override;
    int sliderPosition(int id) const override;
    void setProgressRange(int id, int minimum, int maximum) override;
    void setProgressPosition(int id, int position) override;
    int progressPosition(int id) const override;
    void setProgressBackground(int id, ColourRef colour) override;
    void setProgressBarColour(int id, ColourRef colour, int first, int last) override;
    int addListItem(int id, std::string_view text, std::intptr_t data) override;
    void clearList(int id) override;
    void removeListItems(int id, int first, int count) override;
    int listCount(int id) const override;
    int listSelection(int id) const override;
    void setListSelection(int id, int index) override;
    std::string listItemText(int id, int index) const override;
    std::intptr_t listItemData(int id, int index) const override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override;
    void checkRadioButton(int firstId, int lastId, int checkId) override;
    int checkedRadioButton(int firstId, int lastId) const override;
    int addTab(int id, std::string_view caption) override;
    void insertTab(int id, int index, std::string_view caption) override;
    void removeTab(int id, int index) override;
    int tabCount(int id) const override;
    int currentTab(int id) const override;
    void setCurrentTab(int id, int index) override;
    void setTabData(int id, int index, std::intptr_t data) override;
    std::intptr_t tabData(int id, int index) const override;
    void setNotificationHandler(NotificationHandler handler) override;

private:
    struct Control {
        ControlKind kind;
        QWidget* outer;   // what is placed, enabled and shown
        QWidget* target;  // what the operations act on
        QWidget* pageArea = nullptr;
    };

    void build(std::span<const ControlSpec> controls);
    Control makeControl(const ControlSpec& spec);
    void connectNotifications(int id, const Control& control);
    void keepSpareRoomBelow(QGridLayout& grid);
    bool opening() const;
    Qt::Alignment pageAlignment(ControlKind kind) const;
    void openAtWantedSize();
    void placeOver(const QWidget& owner);
    QSize wantedSize() const;
    // What a list of uniform line sizes knows of its lines' widths.
    struct LineWidths {
        int frame = 0;       // the style's room around a line's text
        int lineHeight = 0;  // 0 until the list's first line
        int widest = 0;      // the widest line so far
        std::array<qreal, 256> latin1{};  // each Latin-1 character's own width
    };
    static void keepWidestLine(QListWidget& list, LineWidths& widths, QListWidgetItem& item);
    static std::optional<int> latin1Width(const LineWidths& widths, const QString& text);
    QButtonGroup* radioGroup(int group);
    const Control* find(int id) const;
    template <class W> W* as(int id) const;
    void notify(int id, ControlEvent event, int value = 0);

    int dialogId_;
    QPointer<QWidget> widget_;
    std::map<int, Control> controls_;
    std::map<int, QButtonGroup*> radioGroups_;
    std::map<int, LineWidths> lineWidths_;
    int spareRow_ = -1;  // the empty row below a page's last one that takes its spare room
    NotificationHandler handler_;
};

}  // namespace axo::gui
