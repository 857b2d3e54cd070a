#pragma once
// The labels of a page's resource that caption its boxes without a caption
// of their own: the label at the head of such a box's run of them in its row
// ("Gear" before three lamps, "PFD CB" before its breaker), and the label
// straight above it (a breaker's name above its lamp). A box shown as not there greys them
// with it; a label that captions several boxes stays as long as one of them
// does.

#include <map>
#include <span>
#include <vector>

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

class BoxCaptions {
public:
    // Finds the captions among the controls; a caption label without an id
    // gets the id `idFor` gives the first box it captions, so that it can be
    // greyed. Controls given before are not looked at again.
    void find(std::vector<gui::ControlSpec>& controls, int (*idFor)(int boxId));
    // The caption labels of the box.
    std::span<const int> captionsOf(int boxId) const;
    // The boxes the label captions.
    std::span<const int> boxesOf(int captionId) const;

private:
    void link(gui::ControlSpec& caption, int boxId, int (*idFor)(int boxId));

    std::map<int, std::vector<int>> captions_;  // by box
    std::map<int, std::vector<int>> boxes_;     // by caption label
};

}  // namespace axo::testgui
