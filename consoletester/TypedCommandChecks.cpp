#include "consoletester/TypedCommandChecks.h"

#include <algorithm>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/DeviceModelNames.h"

namespace axo {

const CommandToken* overflowedToken(std::span<const CommandToken> tokens) {
    const auto found = std::find_if(tokens.begin(), tokens.end(), [](const CommandToken& t) { return t.overflowed; });
    return found == tokens.end() ? nullptr : &*found;
}

std::string invalidCommandText(const CommandToken& token) { return " Invalid Command: " + token.text; }

TypedHidCommand parseHidCommand(std::span<const CommandToken> tokens) {
    TypedHidCommand command;
    std::size_t next = 1;
    if (next < tokens.size() && tokens[next].kind == TOKEN_DECIMAL) command.slot = tokens[next++].value;
    for (std::size_t byte = 0; byte < command.bytes.size() && next < tokens.size(); ++byte, ++next) {
        const std::int32_t value = tokens[next].value;
        if (value > 0xFF) {
            command.refusal = formatText("Byte %ld is out of range (0 - 255).", static_cast<long>(value));
            return command;
        }
        command.bytes[byte] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return command;
}

std::string deviceNameWithId(int productId) { return deviceModelNameWithId(static_cast<std::uint16_t>(productId)); }

}  // namespace axo
