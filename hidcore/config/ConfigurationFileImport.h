#pragma once
// The one-time import of the older text configuration into a configuration
// that came from the built-in template.

namespace axo {

class CalibrationFile;
class ConfigurationFile;

// Writes the older file's records, in their fixed order, into the
// configuration through its by-id setters. Saving is the caller's.
void importOlderConfiguration(ConfigurationFile& configuration, CalibrationFile& olderFile);

}  // namespace axo
