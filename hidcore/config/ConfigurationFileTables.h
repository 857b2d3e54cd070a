#pragma once
// The tables behind ConfigurationFile: setting id to element and attribute,
// the value names of each setting, and the built-in template.
//
// The library and the tools use one set, the universal simulator plug-in
// another (two more settings, its own numbering of the standard throttle
// quadrants, a name for the manual-override lever, two more template
// elements). Each program hands its set to
// ConfigurationFile; both read each other's files because the file holds
// names.

#include <string>
#include <string_view>

#include "hidcore/names/IdNameTable.h"

namespace axo {

struct ConfigurationTables {
    IdNameTable elements;    // setting id -> element name
    IdNameTable attributes;  // setting id -> attribute name; two attributes of one id by occurrence
    IdNameTable standardThrottleQuadrants;  // value names of setting 1100
    IdNameTable customPositions;            // value names of settings 1001-1006 and 1050
    std::string_view templateAdditions;     // appended to the template's root
};

extern const ConfigurationTables kLibraryConfiguration;
extern const ConfigurationTables kPluginConfiguration;

// The value names of a setting, or null for a setting that holds a number or
// a text.
const IdNameTable* valueNamesForId(const ConfigurationTables& tables, int id);

// The built-in template as XML text.
std::string configurationTemplate(const ConfigurationTables& tables);

}  // namespace axo
