#pragma once
// Runs the test in another working folder for the object's life (the
// simulator's folder, where the plug-ins find their relative paths).

#include <filesystem>
#include <fstream>

namespace axo::testing {

class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// A simulator folder under `parent` holding one sound file where the
// simulator keeps its resources ("Resources", capital R); returns the folder.
inline std::filesystem::path simulatorWithSound(const std::filesystem::path& parent, const char* soundFile) {
    const std::filesystem::path folder = parent / "simulator";
    std::filesystem::path file = folder / "Resources" / soundFile;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "RIFF";
    return folder;
}

}  // namespace axo::testing
