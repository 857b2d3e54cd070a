#pragma once
// A window without a display: it keeps every control's state as the
// operations leave it and records each operation as one line of text, so
// that the system's dialog code can be tested without Qt. Ids not in the
// window's table are ignored and not recorded, as on a real window.

#include <map>
#include <string>
#include <vector>

#include "platform/gui/ControlState.h"
#include "platform/gui/DialogSpec.h"
#include "platform/gui/Window.h"

namespace axo::gui {

// One colour paint, as setControlColorText or setControlColor made it.
struct Paint {
    int controlId;
    ColourRef colour;
    std::string text;
    bool operator==(const Paint&) const = default;
};

class RecordingWindow : public Window {
public:
    explicit RecordingWindow(const DialogSpec& spec);

    // The state of a control of the table, null for an id it lacks.
    const ControlState* control(int id) const;
    // Every operation on an existing control, e.g. "paint 2076 00FF00 Reset".
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<Paint>& paints() const { return paints_; }
    void clearRecords();
    // The controls added after the window was made, captions (id 0) too, in
    // order; each keeps its own copy of its caption.
    struct AddedControl {
        int id;
        ControlKind kind;
        std::string caption;
        int row;
        int column;
    };
    const std::vector<AddedControl>& addedControls() const { return added_; }

    // What a user would do; sends the notification to the handler.
    void fire(int id, ControlEvent event, int value = 0);
    // The user picks list entry or tab index: the selection changes, then it notifies.
    void userSelect(int id, int index);
    // The user types into an edit.
    void userType(int id, std::string_view text);

    // Window
    int dialogId() const override { return dialogId_; }
    void setTitle(std::string_view title) override { title_ = title; }
    std::string title() const override { return title_; }
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    bool isShown() const override { return shown_; }
    void close() override { closed_ = true; }
    bool isClosed() const { return closed_; }
    void addControls(std::span<const ControlSpec> controls) override;
    void takeWantedSize() override {}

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
    ControlState* find(int id);
    void record(std::string line);
    void notify(const Notification& notification);
    void checkInGroup(ControlState& state, bool checked);

    int dialogId_;
    std::string title_;
    bool shown_ = false;
    bool closed_ = false;
    std::map<int, ControlState> controls_;
    std::vector<std::string> calls_;
    std::vector<Paint> paints_;
    std::vector<AddedControl> added_;
    NotificationHandler handler_;
};

}  // namespace axo::gui
