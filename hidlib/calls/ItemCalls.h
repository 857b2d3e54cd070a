/*
 * Declares the calls that take changes from the queue or read one input item, and pairs the
 * forwardable ones with typed request descriptors. Each descriptor's run is modelRun over one
 * VormelDevices operation, which needs an item model and gives VORMEL_WRONG_LEVEL without one. Its
 * field list follows the operation's argument order, while the numbers in the fields place each
 * value in the request, so the two orders may differ. Reading consumes: a getter clears its item's
 * changed state and a change reader removes its queue entry, whichever process asked.
 */
#pragma once
// Change reading and the item getters: the exports over the item model's
// change queue and input items, their local runs and their request
// descriptors (code, rule, fields). They serve levels 2 and 3.
//
// The short getter forms call their row-and-column forms with scratch row
// and column and the flag 0, so they forward as 49 to 52; codes 21 to 24
// (the short forms themselves) are served for any caller that sends them.
// The switch getter with the extra byte and the one without share code 50:
// its reply carries the extra byte after the column, at A+16.

#include <cstdint>

#include "hidlib/calls/ItemModelCall.h"
#include "hidlib/requests/ItemRequestFields.h"
#include "hidlib/requests/RequestDescriptor.h"

namespace axo {

// The exports. Outputs are the caller's; a null output is not written.
int getChangedItem(VormelLibrary& library, std::uint8_t* itemClass, std::uint8_t* selector,
                   std::uint16_t* item, int flag);
// Runs the same model operation as getChangedItem under its own code, 65 instead of 74, so both
// take from one queue: with entries A and B waiting, one call of each gives A, then B.
int getNextChangedItem(VormelLibrary& library, std::uint8_t* itemClass, std::uint8_t* selector,
                       std::uint16_t* item, int flag);
// Never forwarded: -400 in a process that is not standalone.
int getChangedDeviceItem(VormelLibrary& library, std::uint8_t* device, std::uint8_t* itemClass,
                         std::uint8_t* selector, std::uint16_t* item);
// Takes the oldest entry of the given device and leaves the others in place. From a queue of
// device 0, device 1, device 0, a call for device 1 takes the middle entry and a second one
// returns 0. It has no descriptor below, so it is refused in a shared session just like
// getChangedDeviceItem.
int getChangedItemForDevice(VormelLibrary& library, int device, std::uint8_t* itemClass,
                            std::uint8_t* selector, std::uint16_t* item);
// Returns 2 if the class changed since the last such call, then 1 until the next change. This mark
// is separate from the items' own: reading every changed item of the class does not clear it.
int getChangeStatusForClass(VormelLibrary& library, std::uint8_t itemClass, int flag);
// Returns 2 for a value that changed since its last read, 1 for an unchanged one and 0 for an
// absent item; the item getters below answer alike. The read itself clears the change, even with
// every output null.
int getAnalogControl(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                     std::uint16_t* value, std::uint16_t* format, std::uint16_t* minimum,
                     std::uint16_t* maximum, std::uint16_t* centre1, std::uint16_t* centre2, int flag);
// The press count is taken by the read: after one press the first call gives 1 and the next gives
// 0.
int getDigitalControlAsAButtonRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                     std::uint8_t* presses, std::uint8_t* row, std::uint8_t* column,
                                     int flag);
int getDigitalControlAsASwitchRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                     std::uint8_t* position, std::uint8_t* row, std::uint8_t* column,
                                     int flag);
// The extra byte comes second here but last in the reply, so the descriptor lists offsets 4, 16,
// 8, 12 for position, extra, row, column.
int getDigitalControlAsASwitchRowColXtra(VormelLibrary& library, std::uint8_t selector,
                                         std::uint16_t item, std::uint8_t* position,
                                         std::uint8_t* extra, std::uint8_t* row, std::uint8_t* column,
                                         int flag);
// The counts are signed and restart at each read: three steps back give -3 in count1, then 0.
int getDigitalEncoderRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                            std::int32_t* count1, std::int32_t* count2, std::uint8_t* row,
                            std::uint8_t* column, int flag);
int getCircuitBreakerRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                            std::uint8_t* state, std::uint8_t* row, std::uint8_t* column, int flag);
int getEquipmentStatus(VormelLibrary& library, std::uint8_t index, std::uint8_t* status, int flag);
// Returns the selector itself, so 0 is a valid find and -1 means that no such item exists.
int getSelectorForItem(VormelLibrary& library, int device, std::uint8_t itemClass, std::uint16_t item,
                       int flag);
int getSelectorForOutput(VormelLibrary& library, int device, std::uint8_t itemClass, std::uint16_t item,
                         int flag);

// The short forms.
int getDigitalControlAsAButton(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                               std::uint8_t* presses);
// Shares the changed state with the row-and-column form, so whichever of the two reads first gets
// the 2 and the other gets 1.
int getDigitalControlAsASwitch(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                               std::uint8_t* position);
int getDigitalControlAsASwitchXtra(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                   std::uint8_t* position, std::uint8_t* extra);
int getDigitalEncoder(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                      std::int32_t* count1, std::int32_t* count2);
int getCircuitBreaker(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                      std::uint8_t* state);

namespace requests {

using wire::Device;
using wire::FieldList;
using wire::In;
using wire::Out;
using enum ForwardRule;

using wire::Item;
using wire::OutByte;
using wire::OutWord;
using wire::Selector;
using ChangedItemOutputs = FieldList<OutByte<4>, OutByte<8>, OutWord<12>>;

using GetAnalogControl =
    Request<20, Ready, modelRun<&VormelDevices::getAnalogControl>,
            FieldList<Selector, Item, OutWord<4>, OutWord<8>, OutWord<12>, OutWord<16>, OutWord<20>, OutWord<24>>>;
using GetDigitalControlAsAButton =
    Request<21, Ready, modelRun<&VormelDevices::getDigitalControlAsAButton>, FieldList<Selector, Item, OutByte<4>>>;
using GetDigitalControlAsASwitch =
    Request<22, Ready, modelRun<&VormelDevices::getDigitalControlAsASwitch>, FieldList<Selector, Item, OutByte<4>>>;
using GetDigitalEncoder =
    Request<23, Ready, modelRun<&VormelDevices::getDigitalEncoder>, FieldList<Selector, Item, Out<4>, Out<8>>>;
using GetCircuitBreaker =
    Request<24, Ready, modelRun<&VormelDevices::getCircuitBreaker>, FieldList<Selector, Item, OutByte<4>>>;
using GetSelectorForItem =
    Request<37, Ready, modelRun<&VormelDevices::getSelectorForItem>, FieldList<Device, In<12, std::uint8_t>, In<16, std::uint16_t>>>;
using GetSelectorForOutput =
    Request<111, Ready, modelRun<&VormelDevices::getSelectorForOutput>, FieldList<Device, In<12, std::uint8_t>, In<16, std::uint16_t>>>;
using GetEquipmentStatus =
    Request<48, Ready, modelRun<&VormelDevices::getEquipmentStatus>, FieldList<In<12, std::uint8_t>, OutByte<4>>>;
using GetDigitalControlAsAButtonRowCol =
    Request<49, Ready, modelRun<&VormelDevices::getDigitalControlAsAButtonRowCol>,
            FieldList<Selector, Item, OutByte<4>, OutByte<8>, OutByte<12>>>;
// position, extra, row, column
using GetDigitalControlAsASwitchRowColXtra =
    Request<50, Ready, modelRun<&VormelDevices::getDigitalControlAsASwitchRowColXtra>,
            FieldList<Selector, Item, OutByte<4>, OutByte<16>, OutByte<8>, OutByte<12>>>;
using GetDigitalEncoderRowCol =
    Request<51, Ready, modelRun<&VormelDevices::getDigitalEncoderRowCol>,
            FieldList<Selector, Item, Out<4>, Out<8>, OutByte<12>, OutByte<16>>>;
using GetCircuitBreakerRowCol =
    Request<52, Ready, modelRun<&VormelDevices::getCircuitBreakerRowCol>,
            FieldList<Selector, Item, OutByte<4>, OutByte<8>, OutByte<12>>>;
using GetChangeStatusForClass =
    Request<57, Ready, modelRun<&VormelDevices::getChangeStatusForClass>, FieldList<In<12, std::uint8_t>>>;
using GetNextChangedItem = Request<65, Ready, modelRun<&VormelDevices::getChangedItem>, ChangedItemOutputs>;
using GetChangedItem = Request<74, Ready, modelRun<&VormelDevices::getChangedItem>, ChangedItemOutputs>;

// The table of requests that can be served for a client. A new descriptor has to be added here as
// well, since defining its alias alone puts nothing in the table. GetNextChangedItem and
// GetChangedItem both appear because their codes differ, although they share one run.
inline constexpr auto kItemEntries =
    serverEntries<GetAnalogControl, GetDigitalControlAsAButton, GetDigitalControlAsASwitch,
                  GetDigitalEncoder, GetCircuitBreaker, GetSelectorForItem, GetSelectorForOutput, GetEquipmentStatus,
                  GetDigitalControlAsAButtonRowCol, GetDigitalControlAsASwitchRowColXtra,
                  GetDigitalEncoderRowCol, GetCircuitBreakerRowCol, GetChangeStatusForClass,
                  GetNextChangedItem, GetChangedItem>();

}  // namespace requests

}  // namespace axo
