#pragma once
// For the tests of the fixed breaker pages: the page manager's pages on
// breakers the scripted device reports, and the library calls written as
// the scripted library logs them.

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "hidcore/base/TextFormat.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {

// A breaker of a page as the test expects it: its box, its item id and the
// control whose view a click repaints.
struct ExpectedBreaker {
    int controlId;
    std::uint16_t item;
    int viewId;
};

// A page of them with its two buttons.
struct ExpectedBreakerPage {
    int dialogId;
    std::span<const ExpectedBreaker> breakers;
    int tripAll;
    int resetAll;
};

inline std::string tripCall(int selector, int item) { return formatText("TripCircuitBreaker(%d, %d)", selector, item); }
inline std::string clearCall(int selector, int item) {
    return formatText("ClearCircuitBreaker(%d, %d)", selector, item);
}

// The program's breaker item with that id and a view on that control (the
// binding table's), or null.
inline GuiItem* breakerItemOf(std::uint16_t item, int viewId) {
    for (const BoundItem& bound : itemsWithId(ItemKind::breaker, item)) {
        if (boundViewOf(*bound.item, viewId)) return bound.item;
    }
    return nullptr;
}

// The selectors that item looks on, or none.
inline std::vector<int> breakerSelectors(std::uint16_t item, int viewId) {
    GuiItem* found = breakerItemOf(item, viewId);
    return found ? found->selectors() : std::vector<int>{};
}

// The calls of a "trip all" or "reset all": every selector of each breaker in turn.
template <class Breakers>
std::vector<std::string> allBreakerCalls(const Breakers& breakers, std::string (*call)(int, int)) {
    std::vector<std::string> calls;
    for (const ExpectedBreaker& breaker : breakers) {
        for (int selector : breakerSelectors(breaker.item, breaker.viewId)) {
            calls.push_back(call(selector, breaker.item));
        }
    }
    return calls;
}

class FixedBreakerPageTest : public DevicePageTest {
protected:
    // Every breaker on selector 0, in (1) or pulled (the state given).
    template <class Breakers>
    void reportBreakers(const Breakers& breakers, std::uint8_t state = 0) {
        std::uint8_t column = 1;
        for (const ExpectedBreaker& breaker : breakers) vormel.setBreaker(0, breaker.item, state, 1, column++);
    }
    // Gives each breaker's view a command to show, so that every refresh of
    // it paints (a view never given one paints nothing).
    template <class Breakers>
    static void primeViews(const Breakers& breakers) {
        for (const ExpectedBreaker& breaker : breakers) {
            GuiItem* item = breakerItemOf(breaker.item, breaker.viewId);
            ASSERT_NE(item, nullptr) << breaker.controlId;
            boundViewOf(*item, breaker.viewId)->selectOutput(kNoCommand);
        }
    }
    // The controls painted on a page since its records were cleared, in order.
    static std::vector<int> paintedIds(gui::RecordingWindow& window) {
        std::vector<int> ids;
        for (const gui::Paint& paint : window.paints()) ids.push_back(paint.controlId);
        return ids;
    }
    // The last n of them.
    static std::vector<int> lastPainted(gui::RecordingWindow& window, std::size_t n) {
        std::vector<int> ids = paintedIds(window);
        return {ids.end() - static_cast<std::ptrdiff_t>(std::min(n, ids.size())), ids.end()};
    }
    // The controls of those breakers' views that the page holds, in order.
    template <class Breakers>
    std::vector<int> viewsShownOn(int dialogId, const Breakers& breakers) {
        std::vector<int> ids;
        for (const ExpectedBreaker& breaker : breakers) {
            if (page(dialogId).hasControl(breaker.viewId)) ids.push_back(breaker.viewId);
        }
        return ids;
    }

    static constexpr int kNoCommand = 2;  // the breaker views' third command entry
};

}  // namespace axo::testgui
