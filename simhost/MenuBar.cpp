/*
 * Holds the menus plug-ins create, and walks them by name to choose an item or to print them as
 * indented text. menus_ owns the menus, while parent and submenu merely point at them, so a handle
 * that comes in from a plug-in is looked for in menus_ before its items are touched. A handler
 * runs under the id of the plug-in that created its menu.
 */
#include "simhost/MenuBar.h"

#include <algorithm>

struct xplm_menu {
    std::string name;
    // Only tested for null, not followed.
    xplm_menu* parent = nullptr;  // null: a submenu of the plug-ins menu
    XPLMMenuHandler handler = nullptr;
    void* ref = nullptr;
    int owner = simhost::kInProcessPlugin;
    std::vector<simhost::MenuBar::Item> items;
};

namespace simhost {

MenuBar::MenuBar(PluginContext& context) : context_(context) {}
// Defined here because unique_ptr needs the complete xplm_menu to delete it.
MenuBar::~MenuBar() = default;

bool MenuBar::isMenu(XPLMMenuId menu) const {
    // Compares addresses without reading through the handle, so one whose menu is gone can be
    // asked about too.
    return menu && std::any_of(menus_.begin(), menus_.end(), [menu](const auto& m) { return m.get() == menu; });
}

MenuBar::Item* MenuBar::itemAt(XPLMMenuId menu, int index) {
    if (!isMenu(menu) || index < 0 || index >= static_cast<int>(menu->items.size())) return nullptr;
    return &menu->items[index];
}

// A parent item that does not exist leaves the new menu hanging nowhere: it
// keeps its items but cannot be reached or chosen.
XPLMMenuId MenuBar::create(const char* name, XPLMMenuId parent, int parentItem, XPLMMenuHandler handler,
                           void* ref) {
    auto menu = std::make_unique<xplm_menu>();
    menu->name = name ? name : "";
    menu->handler = handler;
    menu->ref = ref;
    menu->owner = context_.current();
    if (parent) {
        // Set even when the parent item is not found: topMenu and render take a menu without a
        // parent for one of the plug-ins menu.
        menu->parent = parent;
        if (Item* item = itemAt(parent, parentItem)) item->submenu = menu.get();
    }
    menus_.push_back(std::move(menu));
    return menus_.back().get();
}

int MenuBar::append(XPLMMenuId menu, const char* name, void* ref) {
    if (!isMenu(menu)) return -1;
    menu->items.push_back({name ? name : "", ref});
    return static_cast<int>(menu->items.size()) - 1;
}

void MenuBar::appendSeparator(XPLMMenuId menu) {
    if (!isMenu(menu)) return;
    Item separator;
    separator.separator = true;
    // A separator takes up an index like an item: after two items and a separator, the next append
    // returns 3.
    menu->items.push_back(separator);
}

void MenuBar::check(XPLMMenuId menu, int index, XPLMMenuCheck check) {
    if (Item* item = itemAt(menu, index)) item->check = check;
}

void MenuBar::setName(XPLMMenuId menu, int index, const char* name) {
    if (Item* item = itemAt(menu, index)) item->name = name ? name : "";
}

const xplm_menu* MenuBar::topMenu(const std::string& name) const {
    for (const auto& menu : menus_) {
        if (!menu->parent && menu->name == name) return menu.get();
    }
    return nullptr;
}

MenuBar::Found MenuBar::find(const std::vector<std::string>& path) const {
    // A menu's name alone names no item.
    if (path.size() < 2) return {};
    const xplm_menu* menu = topMenu(path[0]);
    Found found;
    for (size_t i = 1; i < path.size(); ++i) {
        if (!menu) return {};
        auto it = std::find_if(menu->items.begin(), menu->items.end(),
                               [&](const Item& item) { return !item.separator && item.name == path[i]; });
        if (it == menu->items.end()) return {};
        found = {menu, &*it};
        // Null for an item without a submenu, which ends a longer path in the next round.
        menu = it->submenu;
    }
    return found;
}

const MenuBar::Item* MenuBar::item(const std::vector<std::string>& path) const { return find(path).item; }

bool MenuBar::choose(const std::vector<std::string>& path) {
    const auto [menu, chosen] = find(path);
    if (!chosen || chosen->submenu) return false;
    // An item of a menu without a handler still counts as chosen.
    if (menu->handler) {
        PluginContext::Scope scope(context_, menu->owner);
        menu->handler(menu->ref, chosen->ref);
    }
    return true;
}

void MenuBar::renderMenu(const xplm_menu& menu, int depth, std::string& out) const {
    // Depth 1, the items of a top menu, is indented by two spaces, and each submenu by two more.
    const std::string indent(2 * depth, ' ');
    for (const Item& item : menu.items) {
        out += indent;
        if (item.separator) {
            out += "----\n";
            continue;
        }
        if (item.check == XPLM_MENU_CHECKED) out += "[x] ";
        if (item.check == XPLM_MENU_UNCHECKED) out += "[ ] ";
        out += item.name + "\n";
        if (item.submenu) renderMenu(*item.submenu, depth + 1, out);
    }
}

std::string MenuBar::render() const {
    std::string out;
    for (const auto& menu : menus_) {
        if (menu->parent) continue;
        out += menu->name + "\n";
        renderMenu(*menu, 1, out);
    }
    return out;
}

void MenuBar::forgetPlugin(int plugin) {
    std::erase_if(menus_, [plugin](const auto& m) { return m->owner == plugin; });
    for (const auto& menu : menus_) {
        for (Item& item : menu->items) {
            // A remaining item may carry a submenu of the plug-in that went. Cleared, it becomes a
            // plain item; otherwise find and renderMenu would follow a freed menu.
            if (item.submenu && !isMenu(item.submenu)) item.submenu = nullptr;
        }
    }
}

void MenuBar::clear() { menus_.clear(); }

}  // namespace simhost
