#include "hidcore/config/ConfigurationFileImport.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/CalibrationFile.h"
#include "hidcore/config/ConfigurationFile.h"

namespace axo {

namespace {

enum class Conversion {
    kInteger,     // the value, or its name for settings with value names
    kHundredths,  // a number: the value / 100
    kTenths,      // a number: the value / 10
    kWhole,       // a number: the value
    kAddress,     // four values as a dotted IPv4 address
};

struct ImportRow {
    int id;
    Conversion conversion;
};

constexpr std::array<ImportRow, 27> kImportOrder = {{
    {1001, Conversion::kInteger},     {1002, Conversion::kInteger},     {1003, Conversion::kInteger},
    {1004, Conversion::kInteger},     {1005, Conversion::kInteger},     {1006, Conversion::kInteger},
    {1050, Conversion::kInteger},     {1100, Conversion::kInteger},     {2000, Conversion::kInteger},
    {3000, Conversion::kInteger},     {4000, Conversion::kInteger},     {5000, Conversion::kInteger},
    {9002, Conversion::kInteger},     {9003, Conversion::kInteger},     {10000, Conversion::kInteger},
    {10001, Conversion::kInteger},    {10002, Conversion::kInteger},    {11000, Conversion::kInteger},
    {9000, Conversion::kAddress},     {9001, Conversion::kAddress},     {4002, Conversion::kHundredths},
    {4001, Conversion::kHundredths},  {4003, Conversion::kHundredths},  {6000, Conversion::kTenths},
    {4300, Conversion::kWhole},       {4301, Conversion::kWhole},       {4302, Conversion::kWhole},
}};

void importAddress(ConfigurationFile& configuration, int id, int count, const std::int32_t* values) {
    if (count != 4) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", values[0], values[1], values[2], values[3]);
    configuration.setStringById(id, 1, text);
}

// Value i becomes occurrence i + 1; a value without such an attribute is
// dropped by the setter.
void importValue(ConfigurationFile& configuration, const ImportRow& row, int occurrence, std::int32_t value) {
    if (row.conversion == Conversion::kInteger) {
        configuration.setIntById(row.id, occurrence, value);
        return;
    }
    // The numbers are unsigned in the older file: a negative one is a damaged
    // record, not a huge value.
    if (value < 0) {
        debugMessage("ConfigurationFile::load: import of record %d: negative value %d skipped", row.id, value);
        return;
    }
    const double divisor = row.conversion == Conversion::kHundredths ? 100.0
                           : row.conversion == Conversion::kTenths   ? 10.0
                                                                     : 1.0;
    configuration.setDoubleById(row.id, occurrence, value / divisor);
}

}  // namespace

void importOlderConfiguration(ConfigurationFile& configuration, CalibrationFile& olderFile) {
    for (const ImportRow& row : kImportOrder) {
        const int count = olderFile.getCount(row.id);
        if (count < 1) continue;
        std::array<std::int32_t, CalibrationRecord::kMaxValues> values{};
        if (olderFile.getValues(row.id, values) != 0) continue;
        if (row.conversion == Conversion::kAddress) {
            importAddress(configuration, row.id, count, values.data());
            continue;
        }
        for (int i = 0; i < count; ++i) importValue(configuration, row, i + 1, values[static_cast<std::size_t>(i)]);
    }
}

}  // namespace axo
