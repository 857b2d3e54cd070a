#pragma once
// The base of the main dialog and of every page: which devices the page
// shows, the dialog resource and selector it was made for, its tab, its
// breaker grid, and the control operations the page manager broadcasts (a
// page without the control ignores them; getters then return -1).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Toolkit.h"
#include "testgui/model/grids/GridPage.h"
#include "testgui/model/grids/ResourceCluster.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/pages/BoxCaptions.h"

namespace axo::testgui {

class AXODialogMgr;

class CAXODialog : public GridPage {
public:
    explicit CAXODialog(const gui::DialogSpec& resource);
    ~CAXODialog() override;
    CAXODialog(const CAXODialog&) = delete;
    CAXODialog& operator=(const CAXODialog&) = delete;

    // Makes the window from the resource (a page in the page area of
    // parent's tab bar tabBarId, or a top-level dialog), then OnInitDialog.
    bool create(gui::Toolkit& toolkit, gui::Window* parent = nullptr, int tabBarId = 0);
    virtual bool OnInitDialog() { return true; }
    gui::Window* window() const { return window_.get(); }
    const gui::DialogSpec& resource() const { return resource_; }

    // The page's devices, newest first; each index at most once.
    const std::vector<int>& deviceIndices() const { return deviceIndices_; }
    bool hasDevice(int index) const;
    void addDeviceIndex(int index);     // at the front, unless present
    bool removeDeviceIndex(int index);  // whether it was there
    // A device of the page reported anew: what it carries may have changed.
    void deviceReported() { devicesChanged(); }

    // The page's breaker grid (at most one), owned by the page.
    std::unique_ptr<ResourceCluster>& grid() { return grid_; }

    // Progress bars the page draws with colour bands.
    void addProgressControl(int controlId);
    const int* findProgressEntry(int controlId) const;
    void clearProgressEntries() { progressEntries_.clear(); }
    int progressEntryCount() const { return static_cast<int>(progressEntries_.size()); }

    // Control operations.
    void setControlColorText(int controlId, gui::ColourRef colour, std::string_view text);
    void setControlColor(int controlId, gui::ColourRef colour);
    void enableControl(int controlId);
    void disableControl(int controlId);
    // A box whose items none of the page's panels carries is shown as not
    // there: disabled, its tooltip saying why (kNotCarriedTip), with the
    // captions the page draws for it (BoxCaptions) greyed.
    static constexpr std::string_view kNotCarriedTip = "No panel of this page carries this item.";
    void showCarried(int controlId, bool carried);
    // The id of a box's caption where it stands apart (a label above a
    // breaker box): greyed with its box. Beyond every program-wide id.
    static constexpr int captionIdOf(int boxId) { return kCaptionIds + boxId; }
    void setProgressBkColor(int controlId, gui::ColourRef colour);
    void setProgressBarColor(int controlId, gui::ColourRef colour, int first, int last);
    void setProgressPos(int controlId, int position);
    // Line 0 of an edit, at most size - 1 characters; -1 without the control.
    int getEditLine(int controlId, std::string& line, int size) const;
    void setControlText(int controlId, std::string_view text);
    void resetListBox(int controlId);
    // itemData >= 0 is kept with the line; negative selects the new line (and scrolls to it).
    void addListLine(int controlId, const char* text, std::intptr_t itemData);
    bool hasControl(int controlId) const;
    // Every line of a list box followed by CR LF, as the clipboard copies take it.
    std::string listTextCrLf(int controlId) const;

    // What the manager polls and asks of the pages that have such work. The
    // poll is true when it took something from the library (a record: more
    // may be waiting).
    virtual bool poll() { return false; }
    // The joystick devices listed after the addition (-1 refused).
    virtual int addJoystickDevice(int /*deviceIndex*/) { return -1; }
    // The joystick devices left after the removal.
    virtual int removeJoystickDevice(int /*deviceIndex*/) { return 0; }
    // Shows that device's joystick report from now on.
    virtual void selectDevice(int /*deviceIndex*/) {}
    virtual bool isAutoTestRunning() const { return false; }
    // Ends the page's long timed test, where one runs (the program closes).
    virtual void stopTimedTest() {}
    // What the page keeps of the devices' reports is read again: called when
    // the page is shown and when a device is added to it.
    virtual void refreshFromDevices() {}
    // What the pages of one of its panels show, sent again to the panel
    // (one that came back): false where the page sends no outputs.
    virtual bool resendOutputs(int /*deviceIndex*/) { return false; }
    // Where the page's clicks cycle an indicator item whose command goes to
    // its own panels, the page keeps its own state of it (what it sent
    // them): that state, and the output entry the page shows at a view of
    // such an item. None where the page shows the item's own state.
    virtual std::optional<int> ownLampState(const GuiIndicatorItem& /*item*/) const { return std::nullopt; }
    virtual std::optional<int> ownOutputEntry(const GuiControlView& /*view*/) const { return std::nullopt; }

    // What the page's controls stand for, where the page knows it (its
    // command rows, its breaker boxes): the manager paints a view there only
    // when the view shows one of these items or the page's devices carry
    // the view's item. A control the page paints itself shows no view.
    const std::vector<ShownItem>* itemsShownAt(int controlId) const;
    bool paintsItself(int controlId) const { return ownControls_.contains(controlId); }

    // Controls the page adds below its resource's rows (and below those
    // added before): rows are counted from there, rowCount rows are taken.
    // Each added control stands for the items given for it (see itemsShownAt).
    // A button may carry what its click does (the page's own handlers never see it).
    struct AddedControl {
        gui::ControlSpec spec;
        std::vector<ShownItem> items;
        std::function<void()> onClick = {};
    };
    void addControlsBelow(const std::vector<AddedControl>& controls, int rowCount);
    // Runs the click of an added button; true when the notification was one of an added button's.
    bool runAddedButton(const gui::Notification& notification);
    // Whether the page shows a control to look at or operate: one of its
    // resource's (a caption or a frame aside) or a box added for an item.
    bool showsControl() const;
    // Whether the control is one the page added (a box that only shows).
    bool addedControl(int controlId) const { return addedIds_.contains(controlId); }
    // No control at all: none of its resource, none added below it.
    bool holdsNothing() const { return resource_.controls.empty() && firstFreeRow_ < 0; }
    // A view of the page's own for the item on one of its controls, with the
    // tables of the item's view `like` (whose control the page holds as
    // another of its own): the item's polls paint it, and the page drops it
    // when it goes.
    void addOwnView(GuiItem& item, const GuiControlView& like, int controlId);
    // The controls the page holds and names the item at.
    std::vector<int> controlsShowing(ShownItem item) const;
    bool showsItem(ShownItem item) const { return !controlsShowing(item).empty(); }

    bool autoTestRunning = false;
    int argumentValue = -1;

    int getTabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }
    int getSelector() const { return selector_; }
    void setSelector(int selector) { selector_ = selector; }
    int getDialogId() const { return dialogId_; }
    void setDialogId(int id) { dialogId_ = id; }
    AXODialogMgr* getDialogMgr() const { return dialogMgr_; }
    void setDialogMgr(AXODialogMgr* manager) { dialogMgr_ = manager; }

    // GridPage
    gui::ControlSurface& controls() override;
    ViewPainter* dialogManager() const override;
    // The control stands for the item (see itemsShownAt).
    void showItemAt(int controlId, ShownItem item) override;

protected:
    void paintItself(int controlId) { ownControls_.insert(controlId); }
    // A device joined or left the page. (The manager asks the library only
    // about slots that still hold a panel.)
    virtual void devicesChanged() {}

private:
    static constexpr int kCaptionIds = 100000;
    // The ids of the caption labels found beside boxes (BoxCaptions).
    static constexpr int kFoundCaptionIds = 200000;
    static int foundCaptionIdOf(int boxId) { return kFoundCaptionIds + boxId; }
    void showCaptionsCarried(int boxId);
    const gui::DialogSpec resource_;
    std::vector<gui::ControlSpec> windowControls_;  // the resource's, its captions given ids
    BoxCaptions captions_;
    std::map<int, std::vector<ShownItem>> shownItems_;
    std::set<int> ownControls_;
    std::set<int> addedIds_;
    std::map<int, std::function<void()>> addedButtons_;
    bool holdsBoxes_ = false;
    int firstFreeRow_ = -1;  // below the resource and the added rows; -1 until first asked
    std::unique_ptr<gui::Window> window_;
    std::vector<int> deviceIndices_;
    std::unique_ptr<ResourceCluster> grid_;
    struct OwnView {
        std::unique_ptr<GuiControlView> view;
        GuiItem* item;
    };
    std::vector<OwnView> ownViews_;
    std::vector<int> progressEntries_;
    int dialogId_ = -1;
    int selector_ = -1;
    int tabIndex_ = -1;
    AXODialogMgr* dialogMgr_ = nullptr;
};

}  // namespace axo::testgui
