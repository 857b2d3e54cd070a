/*
 * Defines the global items by expanding the lists of the header into objects, one list for each
 * item class.
 */
#include "testgui/model/instances/GlobalItems.h"

namespace axo::testgui {

// The # turns the object's name into a string, so encoderCrs is constructed with "encoderCrs". The
// id takes no part here.
#define AXO_DEFINE_ENCODER(object, id) GuiEncoderItem object{#object};
#define AXO_DEFINE_SWITCH(object, id) GuiSwitchItem object{#object};
#define AXO_DEFINE_BUTTON(object, id) GuiButtonItem object{#object};
#define AXO_DEFINE_INDICATOR(object, id) GuiIndicatorItem object{#object};
#define AXO_DEFINE_ANNUNCIATOR(object, id) GuiAnnunciatorItem object{#object};
#define AXO_DEFINE_BREAKER(object, id) GuiCircuitBreakerItem object{#object};
// Objects of one source file are initialised in the order of their definitions, so the order of
// the lists is also the order of construction.
AXO_ENCODER_ITEMS(AXO_DEFINE_ENCODER)
AXO_SWITCH_ITEMS(AXO_DEFINE_SWITCH)
AXO_BUTTON_ITEMS(AXO_DEFINE_BUTTON)
AXO_INDICATOR_ITEMS(AXO_DEFINE_INDICATOR)
AXO_ANNUNCIATOR_ITEMS(AXO_DEFINE_ANNUNCIATOR)
AXO_FURTHER_BREAKER_ITEMS(AXO_DEFINE_BREAKER)
#undef AXO_DEFINE_ENCODER
#undef AXO_DEFINE_SWITCH
#undef AXO_DEFINE_BUTTON
#undef AXO_DEFINE_INDICATOR
#undef AXO_DEFINE_ANNUNCIATOR
#undef AXO_DEFINE_BREAKER

}  // namespace axo::testgui
