#pragma once
// The menu choices in the configuration: restored through the menus'
// handlers at start, as a user's choices would be, and written back at stop.

namespace axo {

class ConfigurationFile;
class PluginMenus;

// Settings 4000, 11000, 8000, 7000, 2000 and 1100, then, only when the
// standard layout is then CUSTOM (17), 1050 (the aircraft type) and
// 1001-1006 (the positions). A missing setting leaves its menu as built.
void restoreMenuChoices(PluginMenus& menus, const ConfigurationFile& config);

// All thirteen settings in the same order, whatever the layout. A value
// that its setting cannot name is logged and not written, so the file keeps
// that setting's previous value and the save still writes all the others.
void storeMenuChoices(const PluginMenus& menus, ConfigurationFile& config);

}  // namespace axo
