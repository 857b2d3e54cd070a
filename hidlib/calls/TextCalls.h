#pragma once
// Text mode (level 2): the local runs of the rendered-text and text-filter
// exports and their request descriptors (code, rule, fields).
//
// Filter members arrive as 32-bit integers; one that no flag of the filter
// stands for, including one that would only fit after narrowing, changes
// nothing and passes only while the filter is "all".

#include <cstdint>

#include "hidcore/text/TextFilter.h"
#include "hidlib/requests/RecordFields.h"
#include "hidlib/requests/RequestDescriptor.h"
#include "hidlib/Vormel.h"

namespace axo {

class VormelLibrary;

namespace local {

using FilterOf = TextFilter TextFilters::*;

// Each whole text into the caller's buffer (VORMEL_INPUT_LINE_SIZE bytes).
int getInputData(VormelLibrary& library, int device, char* hexText, char* decodedText);
// The owner's run of a forwarded call: each text cut to its reply field
// (VORMEL_INPUT_TEXT_SIZE bytes).
int getInputDataForReply(VormelLibrary& library, int device, char* hexText, char* decodedText);
int isClassOK(VormelLibrary& library, int itemClass);
int setClassFilter(VormelLibrary& library, int itemClass);
// Every filter but the class filter's set, which shows or hides the
// metadata records as well.
int resetFilter(VormelLibrary& library, FilterOf filter);
int setFilter(VormelLibrary& library, FilterOf filter, int member);

template <FilterOf Filter>
int resetFilterOf(VormelLibrary& library) {
    return resetFilter(library, Filter);
}
template <FilterOf Filter>
int setFilterOf(VormelLibrary& library, int member) {
    return setFilter(library, Filter, member);
}

}  // namespace local

namespace requests {

using wire::Copy;
using wire::Device;
using wire::FieldList;
using wire::In;
using wire::OutBlock;
using enum ForwardRule;

template <std::size_t Offset>
using TextOut = OutBlock<Offset, VORMEL_INPUT_TEXT_SIZE, Copy::Always, char>;

// The server renders into the reply's fields, a local call into the
// caller's buffers, which take each line whole.
struct GetInputData
    : Request<28, TextOnly, &local::getInputDataForReply, FieldList<Device, TextOut<4>, TextOut<104>>> {
    static int runLocally(VormelLibrary& library, int device, char* hexText, char* decodedText) {
        return local::getInputData(library, device, hexText, decodedText);
    }
};
using IsClassOK = Request<84, AnyLevel, &local::isClassOK, FieldList<In<12>>>;
using SetClassFilter = Request<83, AnyLevel, &local::setClassFilter, FieldList<In<12>>>;

template <int Code, local::FilterOf Filter>
using ResetFilter = Request<Code, AnyLevel, &local::resetFilterOf<Filter>, FieldList<>>;
template <int Code, local::FilterOf Filter>
using SetFilter = Request<Code, AnyLevel, &local::setFilterOf<Filter>, FieldList<In<12>>>;

using ResetClassFilter = ResetFilter<82, &TextFilters::classes>;
using ResetSelectorFilter = ResetFilter<85, &TextFilters::selectors>;
using SetSelectorFilter = SetFilter<86, &TextFilters::selectors>;
using ResetAnalogControlFilter = ResetFilter<87, &TextFilters::analogControls>;
using SetAnalogControlFilter = SetFilter<88, &TextFilters::analogControls>;
using ResetDigitalControlFilter = ResetFilter<89, &TextFilters::digitalControls>;
using SetDigitalControlFilter = SetFilter<90, &TextFilters::digitalControls>;
using ResetEncoderFilter = ResetFilter<91, &TextFilters::encoders>;
using SetEncoderFilter = SetFilter<92, &TextFilters::encoders>;
using ResetAnnunciatorFilter = ResetFilter<93, &TextFilters::annunciators>;
using SetAnnunciatorFilter = SetFilter<94, &TextFilters::annunciators>;
using ResetIndicatorFilter = ResetFilter<95, &TextFilters::indicators>;
using SetIndicatorFilter = SetFilter<96, &TextFilters::indicators>;
using ResetIlluminatorFilter = ResetFilter<97, &TextFilters::illuminators>;
using SetIlluminatorFilter = SetFilter<98, &TextFilters::illuminators>;
using ResetActuatorFilter = ResetFilter<99, &TextFilters::actuators>;
using SetActuatorFilter = SetFilter<100, &TextFilters::actuators>;
using ResetCircuitBreakerFilter = ResetFilter<101, &TextFilters::circuitBreakers>;
using SetCircuitBreakerFilter = SetFilter<102, &TextFilters::circuitBreakers>;
using ResetDigitalDisplayFilter = ResetFilter<103, &TextFilters::digitalDisplays>;
using SetDigitalDisplayFilter = SetFilter<104, &TextFilters::digitalDisplays>;
using ResetAnalogDisplayFilter = ResetFilter<105, &TextFilters::analogDisplays>;
using SetAnalogDisplayFilter = SetFilter<106, &TextFilters::analogDisplays>;
using ResetCalibrationFilter = ResetFilter<107, &TextFilters::calibration>;
using SetCalibrationFilter = SetFilter<108, &TextFilters::calibration>;
using ResetMetadataFilter = ResetFilter<109, &TextFilters::metadata>;
using SetMetadataFilter = SetFilter<110, &TextFilters::metadata>;

inline constexpr auto kTextEntries =
    serverEntries<GetInputData, IsClassOK, ResetClassFilter, SetClassFilter, ResetSelectorFilter,
                  SetSelectorFilter, ResetAnalogControlFilter, SetAnalogControlFilter,
                  ResetDigitalControlFilter, SetDigitalControlFilter, ResetEncoderFilter, SetEncoderFilter,
                  ResetAnnunciatorFilter, SetAnnunciatorFilter, ResetIndicatorFilter, SetIndicatorFilter,
                  ResetIlluminatorFilter, SetIlluminatorFilter, ResetActuatorFilter, SetActuatorFilter,
                  ResetCircuitBreakerFilter, SetCircuitBreakerFilter, ResetDigitalDisplayFilter,
                  SetDigitalDisplayFilter, ResetAnalogDisplayFilter, SetAnalogDisplayFilter,
                  ResetCalibrationFilter, SetCalibrationFilter, ResetMetadataFilter, SetMetadataFilter>();

}  // namespace requests

}  // namespace axo
