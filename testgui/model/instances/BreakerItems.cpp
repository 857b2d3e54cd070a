/*
 * Defines the breaker items of the cell list, each constructed with its own name.
 */
#include "testgui/model/instances/BreakerItems.h"

namespace axo::testgui {

#define AXO_DEFINE_BREAKER_ITEM(object, id) GuiCircuitBreakerItem object{#object};
AXO_CELL_BREAKER_ITEMS(AXO_DEFINE_BREAKER_ITEM)
#undef AXO_DEFINE_BREAKER_ITEM

}  // namespace axo::testgui
