#pragma once
/* Menus of a plug-in. A menu created without parent shows as a submenu of
 * the simulator's plug-ins menu; with a parent it hangs on that menu's item. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

typedef struct xplm_menu* XPLMMenuId;

/* Check marks of an item. */
enum {
    XPLM_MENU_NO_CHECK = 0,
    XPLM_MENU_UNCHECKED = 1,
    XPLM_MENU_CHECKED = 2
};
typedef int XPLMMenuCheck;

/* Called when an item is chosen, with the menu's and the item's references. */
typedef void (*XPLMMenuHandler)(void* menuRef, void* itemRef);

XPLM_API XPLMMenuId XPLMCreateMenu(const char* name, XPLMMenuId parent, int parentItem,
                                   XPLMMenuHandler handler, void* menuRef);
/* Returns the item's index in the menu; separators take an index too. */
/* `forceEnglish` is deprecated and ignored by the simulator; pass 0. */
XPLM_API int XPLMAppendMenuItem(XPLMMenuId menu, const char* name, void* itemRef, int forceEnglish);
XPLM_API void XPLMAppendMenuSeparator(XPLMMenuId menu);
XPLM_API void XPLMCheckMenuItem(XPLMMenuId menu, int index, XPLMMenuCheck check);
XPLM_API void XPLMSetMenuItemName(XPLMMenuId menu, int index, const char* name, int forceEnglish);

XPLM_END_C
