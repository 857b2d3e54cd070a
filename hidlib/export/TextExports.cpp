// The text-mode exports: rendered records and the text filters.
#include "hidlib/calls/TextCalls.h"
#include "hidlib/export/ExportCall.h"

namespace {

namespace requests = axo::requests;
using axo::exports::forwardable;

}  // namespace

extern "C" {

// The flag comes last in the C signature but first in the call to forwardable, ahead of the
// request's own arguments in their declared order. Both texts are char*, so swapping them would
// still compile. No guarded stands around the call, unlike in VormelExports.cpp: an exception
// leaving forwardable would meet this noexcept and end the process.
int GetInputData(int device, char* hexText, char* decodedText, int flag) noexcept {
    return forwardable<requests::GetInputData>(flag, device, hexText, decodedText);
}

// The requests:: qualifier is needed: inside the function the bare name IsClassOK means the
// exported function, not the request type.
int IsClassOK(int itemClass, int flag) noexcept { return forwardable<requests::IsClassOK>(flag, itemClass); }

// A reset has no argument besides the flag, so the request type alone tells which filter is meant.
int ResetClassFilter(int flag) noexcept { return forwardable<requests::ResetClassFilter>(flag); }
// Both parameters are int, so the compiler can't catch a swap: SetClassFilter(3, 0) has to become
// forwardable(0, 3), flag first.
int SetClassFilter(int member, int flag) noexcept {
    return forwardable<requests::SetClassFilter>(flag, member);
}

int ResetSelectorFilter(int flag) noexcept { return forwardable<requests::ResetSelectorFilter>(flag); }
int SetSelectorFilter(int member, int flag) noexcept {
    return forwardable<requests::SetSelectorFilter>(flag, member);
}

int ResetAnalogControlFilter(int flag) noexcept {
    return forwardable<requests::ResetAnalogControlFilter>(flag);
}
int SetAnalogControlFilter(int member, int flag) noexcept {
    return forwardable<requests::SetAnalogControlFilter>(flag, member);
}

int ResetDigitalControlFilter(int flag) noexcept {
    return forwardable<requests::ResetDigitalControlFilter>(flag);
}
// The member is passed on as it came, negative or large values included; this wrapper makes no
// range check.
int SetDigitalControlFilter(int member, int flag) noexcept {
    return forwardable<requests::SetDigitalControlFilter>(flag, member);
}

int ResetEncoderFilter(int flag) noexcept { return forwardable<requests::ResetEncoderFilter>(flag); }
int SetEncoderFilter(int member, int flag) noexcept {
    return forwardable<requests::SetEncoderFilter>(flag, member);
}

int ResetAnnunciatorFilter(int flag) noexcept { return forwardable<requests::ResetAnnunciatorFilter>(flag); }
int SetAnnunciatorFilter(int member, int flag) noexcept {
    return forwardable<requests::SetAnnunciatorFilter>(flag, member);
}

int ResetIndicatorFilter(int flag) noexcept { return forwardable<requests::ResetIndicatorFilter>(flag); }
int SetIndicatorFilter(int member, int flag) noexcept {
    return forwardable<requests::SetIndicatorFilter>(flag, member);
}

int ResetIlluminatorFilter(int flag) noexcept { return forwardable<requests::ResetIlluminatorFilter>(flag); }
int SetIlluminatorFilter(int member, int flag) noexcept {
    return forwardable<requests::SetIlluminatorFilter>(flag, member);
}

int ResetActuatorFilter(int flag) noexcept { return forwardable<requests::ResetActuatorFilter>(flag); }
int SetActuatorFilter(int member, int flag) noexcept {
    return forwardable<requests::SetActuatorFilter>(flag, member);
}

int ResetCircuitBreakerFilter(int flag) noexcept {
    return forwardable<requests::ResetCircuitBreakerFilter>(flag);
}
int SetCircuitBreakerFilter(int member, int flag) noexcept {
    return forwardable<requests::SetCircuitBreakerFilter>(flag, member);
}

int ResetDigitalDisplayFilter(int flag) noexcept {
    return forwardable<requests::ResetDigitalDisplayFilter>(flag);
}
// Same signature as SetDigitalControlFilter: only the template argument separates display from
// control, so a type copied from the wrong pair would still compile.
int SetDigitalDisplayFilter(int member, int flag) noexcept {
    return forwardable<requests::SetDigitalDisplayFilter>(flag, member);
}

int ResetAnalogDisplayFilter(int flag) noexcept {
    return forwardable<requests::ResetAnalogDisplayFilter>(flag);
}
int SetAnalogDisplayFilter(int member, int flag) noexcept {
    return forwardable<requests::SetAnalogDisplayFilter>(flag, member);
}

int ResetCalibrationFilter(int flag) noexcept { return forwardable<requests::ResetCalibrationFilter>(flag); }
int SetCalibrationFilter(int member, int flag) noexcept {
    return forwardable<requests::SetCalibrationFilter>(flag, member);
}

int ResetMetadataFilter(int flag) noexcept { return forwardable<requests::ResetMetadataFilter>(flag); }
// Takes one member per call: a caller with two members calls twice and has two results to check.
// The name is exported unmangled, so renaming it breaks programs that look it up.
int SetMetadataFilter(int member, int flag) noexcept {
    return forwardable<requests::SetMetadataFilter>(flag, member);
}

}  // extern "C"
