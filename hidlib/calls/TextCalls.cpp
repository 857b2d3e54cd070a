#include "hidlib/calls/TextCalls.h"

#include <algorithm>
#include <limits>
#include <string>

#include "hidcore/text/RecordText.h"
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

static_assert(VORMEL_INPUT_LINE_SIZE >= kRecordLineSize && VORMEL_INPUT_LINE_SIZE >= kInputHexTextSize,
              "every rendered text fits a local call's buffer whole");

// A rendered text into a buffer of `size` bytes, cut to fit it with its terminator.
void copyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || text.empty()) return;  // empty: the renderer wrote nothing
    std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = '\0';
}

int renderInto(VormelLibrary& library, int device, char* hexText, char* decodedText, std::size_t size) {
    VormelText* text = library.textManager();
    if (!text) return VORMEL_FAILED;
    std::string hex, line;
    int rendered = text->getInputData(device, hex, line);
    // A record that an item filter rejected still leaves its hex and the undecoded line.
    copyText(hex, hexText, size);
    copyText(line, decodedText, size);
    return rendered == 0 ? VORMEL_OK : VORMEL_FAILED;
}

}  // namespace

int getInputData(VormelLibrary& library, int device, char* hexText, char* decodedText) {
    return renderInto(library, device, hexText, decodedText, VORMEL_INPUT_LINE_SIZE);
}

int getInputDataForReply(VormelLibrary& library, int device, char* hexText, char* decodedText) {
    return renderInto(library, device, hexText, decodedText, VORMEL_INPUT_TEXT_SIZE);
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
