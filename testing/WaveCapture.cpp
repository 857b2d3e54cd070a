/*
 * Writes an OpenAL Soft configuration into a fresh temporary folder and points the environment at
 * it; the destructor restores the variables before it deletes the folder.
 */
#include "testing/WaveCapture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace axo::testing {

namespace fs = std::filesystem;

namespace {

// Keeps an unset variable (nullopt) apart from an empty one, so that restore can unset it again.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

WaveCapture::WaveCapture() {
    std::string pattern = (fs::temp_directory_path() / "axo-wave-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("WaveCapture: mkdtemp failed");
    folder_ = pattern;
    const fs::path conf = folder_ / "alsoft.conf";
    // The unnamed stream closes at the end of this statement, so the configuration is on file
    // before ALSOFT_CONF names it.
    std::ofstream(conf) << "[general]\ndrivers=wave\n\n[wave]\nfile=" << outputFile().string() << "\n";
    previousConf_ = environment("ALSOFT_CONF");
    previousDrivers_ = environment("ALSOFT_DRIVERS");
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
}

WaveCapture::~WaveCapture() {
    restore("ALSOFT_CONF", previousConf_);
    restore("ALSOFT_DRIVERS", previousDrivers_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace axo::testing
