#pragma once
// For tests of the blocks that play sounds: a sound player over a silent
// output whose search folder holds (empty) every file the blocks may ask
// for, and the names of the files it was asked to play.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SilentOutput.h"
#include "simplugin/sound/SoundPlayer.h"
#include "testing/TempAxoDir.h"

namespace axo::testing {

class RecordingSoundPlayer {
public:
    // `files` as the plug-in names them, relative and with backslashes.
    RecordingSoundPlayer(TempAxoDir& folder, const std::vector<std::string>& files) {
        for (std::string name : files) {
            std::replace(name.begin(), name.end(), '\\', '/');
            std::filesystem::create_directories(folder.file(name).parent_path());
            folder.write(name, "wav");
        }
        player.addSearchPath((folder.path().string() + "\\").c_str());
    }

    // The file names of every play asked for, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const auto& request : output->requests()) names.push_back(request.path.filename().string());
        return names;
    }

    std::shared_ptr<sound::SilentOutput> output = std::make_shared<sound::SilentOutput>();
    SoundPlayer player{output};
};

}  // namespace axo::testing
