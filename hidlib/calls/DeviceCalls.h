#pragma once
// Device management, hot-plug and polling: the local runs of these exports
// and their request descriptors (code, rule, fields).
//
// Exports that share a request code are one call: AddDevice is AddVidDevice
// with the default vendor id, AddAllDevices is AddAllVidDevices, and so on;
// the descriptors below are those of the full forms.

#include <cstdint>

#include "hidlib/requests/NoticeField.h"
#include "hidlib/requests/RequestDescriptor.h"
#include "hidlib/Vormel.h"

namespace axo {

class VormelLibrary;

// What each call does in the process that serves it.
namespace local {
int addAllVidDevices(VormelLibrary& library, int vendorId, int productId, int* indices);
int addAllVormelDevices(VormelLibrary& library, std::uint8_t requestEnumeration);
int addVidDeviceInstance(VormelLibrary& library, int vendorId, int productId, int instance);
int removeDevice(VormelLibrary& library, int device);
int getDeviceCount(VormelLibrary& library);
int getPid(VormelLibrary& library, int device);
int getDeviceSelector(VormelLibrary& library, int device);
int getFullReportFromDevice(VormelLibrary& library, int device, CallNotice* notice);
int discardInput(VormelLibrary& library, int device);
int queueInput(VormelLibrary& library, int device);
int discardJoystickInput(VormelLibrary& library, int device);
int queueJoystickInput(VormelLibrary& library, int device);
int addVidEnumerationRequest(VormelLibrary& library, int vendorId, int productId);
int removeVidEnumerationRequest(VormelLibrary& library, int vendorId, int productId);
int checkForVidDeviceEnumeration(VormelLibrary& library, int* vendorId, int* productId,
                                 int* instance);
int checkForDeviceRemoval(VormelLibrary& library, int* device);
int startPollingDevices(VormelLibrary& library, int changeQueueLimit);
// A client's open: the owner knows the caller from then on as a new program.
int attachProgram(VormelLibrary& library);
}  // namespace local

namespace requests {

using wire::Device;
using wire::DeviceField;
using wire::FieldList;
using wire::In;
using wire::Out;
using wire::OutCounted;
using wire::ServerValue;
using enum ForwardRule;

// The owner starts a forwarded polling start with the change-queue limit 500.
inline constexpr int kForwardedChangeQueueLimit = 500;
// The device manager's wait for a full report.
inline constexpr int kFullReportWaitMs = 5000;

using AddVidDevice = Request<1, AnyLevel, &local::addVidDeviceInstance,
                             FieldList<In<12>, In<16>, ServerValue<1>>>;
using RemoveDevice = Request<2, AnyLevel, &local::removeDevice, FieldList<Device>>;
using StartPollingDevices =
    Request<3, PollingStart, &local::startPollingDevices,
            FieldList<ServerValue<kForwardedChangeQueueLimit>>, RequestOptions{.reading = ReplyReading::PollingStart}>;
using GetDeviceCount = Request<4, AnyLevel, &local::getDeviceCount, FieldList<>>;
// Its reply is posted once the report has ended: the end signal for a caller
// in another process. It carries the report's notice to the caller.
using GetFullReportFromDevice =
    Request<5, AnyLevel, &local::getFullReportFromDevice, FieldList<DeviceField<12>, wire::UnansweredReportNotice<4>>,
            RequestOptions{.deviceWaitMs = kFullReportWaitMs, .ownThread = true}>;
using DiscardInput = Request<29, AnyLevel, &local::discardInput, FieldList<Device>>;
using QueueInput = Request<30, AnyLevel, &local::queueInput, FieldList<Device>>;
using AddAllVidDevices =
    Request<31, AnyLevel, &local::addAllVidDevices,
            FieldList<In<12>, In<16>, OutCounted<4, VORMEL_MAX_VID_INSTANCES>>>;
using GetPid = Request<34, AnyLevel, &local::getPid, FieldList<Device>>;
using DiscardJoystickInput = Request<58, AnyLevel, &local::discardJoystickInput, FieldList<Device>>;
using QueueJoystickInput = Request<59, AnyLevel, &local::queueJoystickInput, FieldList<Device>>;
using GetDeviceSelector = Request<64, AnyLevel, &local::getDeviceSelector, FieldList<Device>>;
using AddVidEnumerationRequest =
    Request<68, Ready, &local::addVidEnumerationRequest, FieldList<In<12>, In<16>>>;
using RemoveVidEnumerationRequest =
    Request<69, Ready, &local::removeVidEnumerationRequest, FieldList<In<12>, In<16>>>;
using CheckForVidDeviceEnumeration = Request<70, Ready, &local::checkForVidDeviceEnumeration,
                                             FieldList<Out<4>, Out<8>, Out<12>>>;
using CheckForDeviceRemoval = Request<71, Ready, &local::checkForDeviceRemoval, FieldList<Out<4>>>;
using AddVidDeviceInstance =
    Request<72, AnyLevel, &local::addVidDeviceInstance, FieldList<In<12>, In<16>, In<20>>>;
using AddAllVormelDevices =
    Request<75, AnyLevel, &local::addAllVormelDevices, FieldList<In<12, std::uint8_t>>>;
// 113 follows the specified codes: what a client's open tells its owner, so
// that a program that takes over a dead client's process id inherits
// nothing of it.
using AttachProgram = Request<113, AnyLevel, &local::attachProgram, FieldList<>>;

inline constexpr auto kDeviceEntries =
    serverEntries<AddVidDevice, RemoveDevice, StartPollingDevices, GetDeviceCount,
                  GetFullReportFromDevice, DiscardInput, QueueInput, AddAllVidDevices, GetPid,
                  DiscardJoystickInput, QueueJoystickInput, GetDeviceSelector,
                  AddVidEnumerationRequest, RemoveVidEnumerationRequest,
                  CheckForVidDeviceEnumeration, CheckForDeviceRemoval, AddVidDeviceInstance,
                  AddAllVormelDevices, AttachProgram>();

}  // namespace requests

}  // namespace axo
