#pragma once
// Item id enumerators of every item class: the vocabulary by which the item
// model, the plug-ins and the test programs address items.

#include <cstdint>

#include "hidcore/names/ItemIdLists.h"

namespace axo {

#define AXO_ITEM_ID_ENUMERATOR(name, id) name = id,

enum AnalogControlId : std::uint16_t { AXO_ANALOG_CONTROL_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum DigitalControlId : std::uint16_t { AXO_DIGITAL_CONTROL_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum EncoderId : std::uint16_t { AXO_ENCODER_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum AnnunciatorId : std::uint16_t { AXO_ANNUNCIATOR_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum IndicatorId : std::uint16_t { AXO_INDICATOR_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum IlluminatorId : std::uint16_t { AXO_ILLUMINATOR_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum ActuatorId : std::uint16_t { AXO_ACTUATOR_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum CircuitBreakerId : std::uint16_t { AXO_CIRCUIT_BREAKER_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum AnalogDisplayId : std::uint16_t { AXO_ANALOG_DISPLAY_IDS(AXO_ITEM_ID_ENUMERATOR) };
enum DigitalDisplayId : std::uint16_t { AXO_DIGITAL_DISPLAY_IDS(AXO_ITEM_ID_ENUMERATOR) };

#undef AXO_ITEM_ID_ENUMERATOR

}  // namespace axo
