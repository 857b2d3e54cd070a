// The plug-in API, served by the process's one test simulator.

#include "simhost/Simulator.h"
#include "xplm/Commands.h"
#include "xplm/DataRefs.h"
#include "xplm/FlightLoop.h"
#include "xplm/Menus.h"
#include "xplm/Plugins.h"
#include "xplm/Utilities.h"

#include <cstdio>

using simhost::simulator;

namespace {

// Copies `text` into a caller's buffer of `size` bytes, cut to fit.
void copyText(char* buffer, size_t size, const std::string& text) {
    // snprintf writes at most size - 1 characters and a closing null. The "%s" keeps a percent
    // sign in the text from being taken as a format. A null buffer is skipped, so a caller can ask
    // for one text alone.
    if (buffer) std::snprintf(buffer, size, "%s", text.c_str());
}

// Runs before the store is asked, so names that are not found are recorded too. The null test is
// needed because a std::string cannot be built from a null pointer.
void recordLookup(const char* name) {
    if (name) simulator().lookups.emplace_back(name);
}

}  // namespace

extern "C" {

XPLMDataRef XPLMFindDataRef(const char* name) {
    recordLookup(name);
    return simulator().datarefs.find(name);
}
int XPLMCanWriteDataRef(XPLMDataRef dataref) { return simulator().datarefs.canWrite(dataref) ? 1 : 0; }

// The scalar reads do not convert between types: a dataref that serves only int gives 0.0 through
// XPLMGetDataf.
int XPLMGetDatai(XPLMDataRef dataref) { return simulator().datarefs.getInt(dataref); }
float XPLMGetDataf(XPLMDataRef dataref) { return simulator().datarefs.getFloat(dataref); }
double XPLMGetDatad(XPLMDataRef dataref) { return simulator().datarefs.getDouble(dataref); }
// The writes go by handle, which the store treats as the plug-in's own: it records the dataref's
// name even when a read-only dataref refuses the value. Setting by name, as the tests do, is the
// simulator's side and is not recorded.
void XPLMSetDatai(XPLMDataRef dataref, int value) { simulator().datarefs.setInt(dataref, value); }
void XPLMSetDataf(XPLMDataRef dataref, float value) { simulator().datarefs.setFloat(dataref, value); }
void XPLMSetDatad(XPLMDataRef dataref, double value) { simulator().datarefs.setDouble(dataref, value); }

// Returns the number of elements copied, or the array's size when values is null. With 4 elements,
// offset 2 and max 8 the result is 2.
int XPLMGetDatavi(XPLMDataRef dataref, int* values, int offset, int max) {
    return simulator().datarefs.getIntArray(dataref, values, offset, max);
}
int XPLMGetDatavf(XPLMDataRef dataref, float* values, int offset, int max) {
    return simulator().datarefs.getFloatArray(dataref, values, offset, max);
}
int XPLMGetDatab(XPLMDataRef dataref, void* bytes, int offset, int max) {
    return simulator().datarefs.getBytes(dataref, bytes, offset, max);
}
// The store cuts the write to the array: 3 values at offset 2 of 4 elements change the last two. A
// negative offset changes nothing.
void XPLMSetDatavi(XPLMDataRef dataref, const int* values, int offset, int count) {
    simulator().datarefs.setIntArray(dataref, values, offset, count);
}
void XPLMSetDatavf(XPLMDataRef dataref, const float* values, int offset, int count) {
    simulator().datarefs.setFloatArray(dataref, values, offset, count);
}
void XPLMSetDatab(XPLMDataRef dataref, const void* bytes, int offset, int count) {
    simulator().datarefs.setBytes(dataref, bytes, offset, count);
}

XPLMDataRef XPLMRegisterDataAccessor(const char* name, XPLMDataTypeId types, int writable,
                                     XPLMReadIntFunc readInt, XPLMWriteIntFunc writeInt,
                                     XPLMReadFloatFunc readFloat, XPLMWriteFloatFunc writeFloat,
                                     XPLMReadDoubleFunc readDouble, XPLMWriteDoubleFunc writeDouble,
                                     XPLMReadIntArrayFunc readIntArray, XPLMWriteIntArrayFunc writeIntArray,
                                     XPLMReadFloatArrayFunc readFloatArray,
                                     XPLMWriteFloatArrayFunc writeFloatArray, XPLMReadBytesFunc readBytes,
                                     XPLMWriteBytesFunc writeBytes, void* readRef, void* writeRef) {
    // The braces fill the struct by position, a read and a write function for each of six types,
    // so this order must follow the order of its fields.
    const simhost::DataRefAccessors accessors{readInt,      writeInt,      readFloat,      writeFloat,
                                              readDouble,   writeDouble,   readIntArray,   writeIntArray,
                                              readFloatArray, writeFloatArray, readBytes, writeBytes};
    // The result is null for an empty name or one already in use. Publishing a name again after it
    // was unregistered gives back the earlier handle.
    return simulator().datarefs.publish(name, types, writable != 0, accessors, readRef, writeRef);
}
void XPLMUnregisterDataAccessor(XPLMDataRef dataref) { simulator().datarefs.unpublish(dataref); }

XPLMCommandRef XPLMFindCommand(const char* name) {
    recordLookup(name);
    return simulator().commands.find(name);
}
// Creating counts as a lookup as well, so the list shows each name a plug-in asked for, whichever
// call it used.
XPLMCommandRef XPLMCreateCommand(const char* name, const char* description) {
    recordLookup(name);
    return simulator().commands.create(name, description);
}
// A before of 1 puts the handler ahead of the simulator's own processing, 0 behind it. A handler
// that returns 0 ends the phase for those after it.
void XPLMRegisterCommandHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref) {
    simulator().commands.addHandler(command, handler, before, ref);
}
// The caller repeats the handler, before and ref it registered with, as SimCommand::withdraw does.
void XPLMUnregisterCommandHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref) {
    simulator().commands.removeHandler(command, handler, before, ref);
}
// A begin on a command already down is ignored, and so is an end on one already up. Between the
// two, each Simulator::runFrame sends one continue phase.
void XPLMCommandBegin(XPLMCommandRef command) { simulator().commands.begin(command); }
void XPLMCommandEnd(XPLMCommandRef command) { simulator().commands.end(command); }
void XPLMCommandOnce(XPLMCommandRef command) { simulator().commands.once(command); }

// A positive interval is in seconds and a negative one in frames. With 0 the callback is
// registered but waits for an interval to be set, which is how the test plug-in starts.
void XPLMRegisterFlightLoopCallback(XPLMFlightLoopCallback callback, float interval, void* ref) {
    simulator().flightLoops.add(callback, interval, ref);
}
void XPLMUnregisterFlightLoopCallback(XPLMFlightLoopCallback callback, void* ref) {
    simulator().flightLoops.remove(callback, ref);
}
void XPLMSetFlightLoopCallbackInterval(XPLMFlightLoopCallback callback, float interval, int relativeToNow,
                                       void* ref) {
    // Without relativeToNow the interval counts from the last call: one made at 0.1 s with
    // interval 0.1 is due at 0.2 s, and runs on the next frame if that has passed. An unregistered
    // callback adds an entry to flightLoops.errors.
    simulator().flightLoops.setInterval(callback, interval, relativeToNow != 0, ref);
}

XPLMMenuId XPLMCreateMenu(const char* name, XPLMMenuId parent, int parentItem, XPLMMenuHandler handler,
                          void* menuRef) {
    return simulator().menus.create(name, parent, parentItem, handler, menuRef);
}
// The result is the index that the check and rename calls take, so a plug-in has to keep it.
int XPLMAppendMenuItem(XPLMMenuId menu, const char* name, void* itemRef, int /*forceEnglish*/) {
    return simulator().menus.append(menu, name, itemRef);
}
void XPLMAppendMenuSeparator(XPLMMenuId menu) { simulator().menus.appendSeparator(menu); }
void XPLMCheckMenuItem(XPLMMenuId menu, int index, XPLMMenuCheck check) {
    simulator().menus.check(menu, index, check);
}
void XPLMSetMenuItemName(XPLMMenuId menu, int index, const char* name, int /*forceEnglish*/) {
    simulator().menus.setName(menu, index, name);
}

XPLMPluginId XPLMFindPluginBySignature(const char* signature) {
    // findPlugin takes a std::string, so null has to be answered here, with the same value as an
    // unknown signature.
    return signature ? simulator().findPlugin(signature) : XPLM_NO_PLUGIN;
}

// The answer depends on the plug-in scope open in the context at the time of the call.
XPLMPluginId XPLMGetMyID(void) { return simulator().context.current(); }

// A null text is stored as an empty one, so each call adds an entry; null lookup names, in
// contrast, are left out.
void XPLMSpeakString(const char* text) { simulator().spoken.emplace_back(text ? text : ""); }

void XPLMGetVersions(int* simulatorVersion, int* apiVersion, int* hostId) {
    const simhost::Simulator& sim = simulator();
    // Each pointer may be null; the test plug-in asks for the simulator version alone.
    if (simulatorVersion) *simulatorVersion = sim.simulatorVersion;
    if (apiVersion) *apiVersion = sim.apiVersion;
    if (hostId) *hostId = sim.hostId;
}

void XPLMGetNthAircraftModel(int index, char* fileName, char* path) {
    const simhost::Simulator& sim = simulator();
    // Other indexes, negative ones included, get empty texts, so a buffer does not keep what it
    // held before.
    const bool user = index == 0;
    copyText(fileName, XPLM_AIRCRAFT_FILE_NAME_SIZE, user ? sim.aircraftFileName : std::string());
    copyText(path, XPLM_AIRCRAFT_PATH_SIZE, user ? sim.aircraftPath : std::string());
}

}  // extern "C"
