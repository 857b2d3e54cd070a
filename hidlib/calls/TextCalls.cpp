#include "hidlib/calls/TextCalls.h"

#include <algorithm>
#include <limits>
#include <string>

#include "hidcore/text/VormelText.h"
#include "hidlib/library/VormelLibrary.h"

namespace axo::local {

namespace {

// A member that no filter has a flag for: it changes nothing and passes
// only while a filter is "all".
constexpr std::uint16_t kNoMember = std::numeric_limits<std::uint16_t>::max();

std::uint16_t memberOf(int value) {
    return value >= 0 && value < kNoMember ? static_cast<std::uint16_t>(value) : kNoMember;
}

// Runs the operation on the text filters at level 2: its result; -400 at another level.
template <typename Operation>
int onFilters(VormelLibrary& library, Operation operation) {
    VormelText* text = library.textManager();
    return text ? text->withFilters(operation) : VORMEL_WRONG_LEVEL;
}

// A rendered text into the caller's buffer, cut to fit it with its terminator.
void copyText(const std::string& text, char* buffer) {
    if (!buffer || text.empty()) return;  // empty: the renderer wrote nothing
    std::size_t length = std::min(text.size(), std::size_t{VORMEL_INPUT_TEXT_SIZE} - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = '\0';
}

}  // namespace

int getInputData(VormelLibrary& library, int device, char* hexText, char* decodedText) {
    VormelText* text = library.textManager();
    if (!text) return VORMEL_FAILED;
    std::string hex, line;
    int rendered = text->getInputData(device, hex, line);
    // A record that an item filter rejected still leaves its hex and the undecoded line.
    copyText(hex, hexText);
    copyText(line, decodedText);
    return rendered == 0 ? VORMEL_OK : VORMEL_FAILED;
}

int isClassOK(VormelLibrary& library, int itemClass) {
    return onFilters(library, [itemClass](TextFilters& filters) {
        return int{filters.classes.isOK(memberOf(itemClass))};
    });
}

int setClassFilter(VormelLibrary& library, int itemClass) {
    return onFilters(library, [itemClass](TextFilters& filters) {
        if (itemClass >= 0 && itemClass <= std::numeric_limits<std::uint8_t>::max())
            filters.setClassFilter(static_cast<std::uint8_t>(itemClass));
        return VORMEL_OK;
    });
}

int resetFilter(VormelLibrary& library, FilterOf filter) {
    return onFilters(library, [filter](TextFilters& filters) {
        (filters.*filter).reset();
        return VORMEL_OK;
    });
}

int setFilter(VormelLibrary& library, FilterOf filter, int member) {
    return onFilters(library, [filter, member](TextFilters& filters) {
        (filters.*filter).set(memberOf(member));
        return VORMEL_OK;
    });
}

}  // namespace axo::local
