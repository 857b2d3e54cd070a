#pragma once
// The plug-ins menu: the menus plug-ins create, their items, check marks and
// names, and a test's choice of an item.

#include "simhost/PluginContext.h"
#include "xplm/Menus.h"

#include <memory>
#include <string>
#include <vector>

struct xplm_menu;

namespace simhost {

class MenuBar {
public:
    explicit MenuBar(PluginContext& context);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    struct Item {
        std::string name;
        void* ref = nullptr;
        bool separator = false;
        XPLMMenuCheck check = XPLM_MENU_NO_CHECK;
        xplm_menu* submenu = nullptr;
    };

    // An item by its path: the name of a menu of the plug-ins menu, then the
    // names of items down to the item itself (each but the last carrying a
    // submenu). Null when the path leads nowhere.
    const Item* item(const std::vector<std::string>& path) const;

    // Chooses the item at `path` as the user would: calls its menu's handler
    // with the menu's and the item's references. False when there is no such
    // item, or it is a separator or carries a submenu.
    bool choose(const std::vector<std::string>& path);

    // The plug-ins menu as indented text, one line per menu and item, with
    // "[x] " before a checked item, "[ ] " before an unchecked one and
    // "----" for a separator.
    std::string render() const;

    // The plug-in interface.
    XPLMMenuId create(const char* name, XPLMMenuId parent, int parentItem, XPLMMenuHandler handler,
                      void* ref);
    int append(XPLMMenuId menu, const char* name, void* ref);
    void appendSeparator(XPLMMenuId menu);
    void check(XPLMMenuId menu, int index, XPLMMenuCheck check);
    void setName(XPLMMenuId menu, int index, const char* name);

    // Removes the menus a plug-in created.
    void forgetPlugin(int plugin);
    void clear();

private:
    struct Found {
        const xplm_menu* menu = nullptr;
        const Item* item = nullptr;
    };
    Found find(const std::vector<std::string>& path) const;
    bool isMenu(XPLMMenuId menu) const;
    Item* itemAt(XPLMMenuId menu, int index);
    const xplm_menu* topMenu(const std::string& name) const;
    void renderMenu(const xplm_menu& menu, int depth, std::string& out) const;

    PluginContext& context_;
    std::vector<std::unique_ptr<xplm_menu>> menus_;  // in creation order
};

}  // namespace simhost
