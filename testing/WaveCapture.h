#pragma once
// Makes OpenAL Soft write its mix to a WAV file instead of a sound device:
// a temporary folder with an alsoft.conf that selects the "wave" driver and
// names the file, announced through ALSOFT_CONF and ALSOFT_DRIVERS while the
// object lives. OpenAL Soft reads its configuration once per process, at
// its first use, so the capture must exist before anything opens OpenAL.
// The folder goes with the object; the environment gets its values back.

#include <filesystem>
#include <optional>
#include <string>

namespace axo::testing {

class WaveCapture {
public:
    WaveCapture();
    ~WaveCapture();
    WaveCapture(const WaveCapture&) = delete;
    WaveCapture& operator=(const WaveCapture&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Where the mix goes; complete once the OpenAL device is closed.
    std::filesystem::path outputFile() const { return folder_ / "mix.wav"; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> previousConf_;
    std::optional<std::string> previousDrivers_;
};

}  // namespace axo::testing
