#pragma once
// A flight in the simhost program on the demo cockpit for a plug-in module,
// in which panels come back in powered flight: every demo panel with
// outputs unplugged and plugged back, the same with the airport message
// after their return, and a hub of copies of a panel re-plugged several
// times within a second. The test compares the outputs each panel holds a
// few passes after its return with those of the panel that stayed (itself
// before it left, or the own panel beside a hub's copies). Header only.

#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testing/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace axo::testing {

// The product ids of the demo panels that carry outputs (breakers included).
inline std::vector<std::string> demoPanelsWithOutputs() {
    std::vector<std::string> panels;
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) {
        bool breakers = false;
        for (const demo::PanelItem& item : row.items) breakers |= item.itemClass == CLASS_CIRCUIT_BREAKER;
        if (row.outputs.empty() && !breakers) continue;
        char id[8];
        std::snprintf(id, sizeof id, "0x%04X", row.productId);
        panels.push_back(id);
    }
    return panels;
}

// The panels of the hub of copies, three of each.
inline const std::vector<std::string> kHubPanels = {"0xC200", "0xD001", "0xD02F"};
inline constexpr int kHubCopies = 3;

// One comparison: the outputs printed by the step `returned` against those
// printed by `stayed`, each the n-th such step of the session.
struct HeldComparison {
    std::string what;
    std::string stayed;
    int stayedRound;
    std::string returned;
    int returnedRound;
};

class PanelsComingBack {
public:
    // `powerUp`: the steps that bring the aircraft to powered flight with
    // its avionics on.
    explicit PanelsComingBack(std::vector<std::string> powerUp) : steps_(std::move(powerUp)) {
        // The hub first, beside own panels present from the start.
        rePlugHub();
        const std::vector<std::string> panels = demoPanelsWithOutputs();
        returnTogether(panels, "", "plugged back");
        settle();
        steps_.push_back("message:103");
        returnTogether(panels, "message:103", "plugged back, then the airport message");
    }

    const std::vector<std::string>& steps() const { return steps_; }
    const std::vector<HeldComparison>& comparisons() const { return comparisons_; }

    // The text the n-th (from 0) "outputs:PANEL" step printed; "missing" when none.
    static std::string held(const std::string& output, const std::string& panel, int round) {
        const std::string line = "\noutputs " + panel + ": ";
        std::size_t at = 0;
        for (int seen = 0;; ++seen) {
            at = output.find(line, at);
            if (at == std::string::npos) return "missing";
            at += line.size();
            if (seen == round) return output.substr(at, output.find('\n', at) - at);
        }
    }

private:
    // A few passes at the simulator's pace, time for the device threads.
    void settle() { steps_.push_back("frames:8:0.1:25"); }

    std::string outputs(const std::string& panel) {
        steps_.push_back("outputs:" + panel);
        return panel;
    }
    int round(const std::string& panel) { return rounds_[panel]++; }

    // Every panel's outputs, then all unplugged, plugged back and compared
    // a few passes on (after the step `afterwards` and a few more).
    void returnTogether(const std::vector<std::string>& panels, const std::string& afterwards, const std::string& what) {
        settle();
        std::vector<int> before;
        for (const std::string& panel : panels) before.push_back(round(outputs(panel)));
        for (const std::string& panel : panels) steps_.push_back("unplug:" + panel);
        steps_.push_back("frames:3:0.1:25");
        for (const std::string& panel : panels) steps_.push_back("plug:" + panel);
        for (const std::string& panel : panels) steps_.push_back("arrived:" + panel);
        settle();
        if (!afterwards.empty()) {
            steps_.push_back(afterwards);
            settle();
        }
        for (std::size_t i = 0; i < panels.size(); ++i)
            comparisons_.push_back({panels[i] + " " + what, panels[i], before[i], panels[i], round(outputs(panels[i]))});
    }

    // Copies beside the own panels, unplugged and plugged back three times
    // within about half a second.
    void rePlugHub() {
        settle();
        for (const std::string& panel : kHubPanels) steps_.push_back("hub:" + panel + ":" + std::to_string(kHubCopies));
        steps_.push_back("frames:2:0.1:25");
        for (int replug = 0; replug < 3; ++replug) {
            for (const std::string& panel : kHubPanels)
                for (int copy = 1; copy <= kHubCopies; ++copy) steps_.push_back("unplug:" + copyOf(panel, copy));
            steps_.push_back("frames:2:0.1:25");
            for (const std::string& panel : kHubPanels)
                for (int copy = 1; copy <= kHubCopies; ++copy) steps_.push_back("plug:" + copyOf(panel, copy));
            steps_.push_back("frames:2:0.1:25");
        }
        for (const std::string& panel : kHubPanels)
            for (int copy = 1; copy <= kHubCopies; ++copy) steps_.push_back("arrived:" + copyOf(panel, copy));
        settle();
        for (const std::string& panel : kHubPanels) {
            const int own = round(outputs(panel));
            for (int copy = 1; copy <= kHubCopies; ++copy) {
                const std::string name = copyOf(panel, copy);
                comparisons_.push_back({name + " of a hub re-plugged three times", panel, own, name, round(outputs(name))});
            }
        }
        // The copies leave again. Their switches stand where they arrived
        // (the avionics master off), and a latching switch whose last mover
        // leaves follows the panels still present: with the copies there, the
        // own panels' return below would switch the avionics off.
        for (const std::string& panel : kHubPanels)
            for (int copy = 1; copy <= kHubCopies; ++copy) steps_.push_back("unplug:" + copyOf(panel, copy));
        settle();
    }

    static std::string copyOf(const std::string& panel, int copy) { return panel + ":" + std::to_string(copy); }

    std::vector<std::string> steps_;
    std::vector<HeldComparison> comparisons_;
    std::map<std::string, int> rounds_;
};

// Runs the flight with the module and expects each panel that came back to
// hold what the one that stayed holds.
inline void expectPanelsHoldWhatStayed(const std::vector<std::string>& moduleArguments, const PanelsComingBack& flight) {
    std::vector<std::string> command = moduleArguments;
    command.insert(command.end(), flight.steps().begin(), flight.steps().end());
    const ProgramRun run = runProgram(command);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const HeldComparison& c : flight.comparisons()) {
        SCOPED_TRACE(c.what);
        const std::string stayed = PanelsComingBack::held(run.output, c.stayed, c.stayedRound);
        EXPECT_NE(stayed, "missing");
        EXPECT_EQ(PanelsComingBack::held(run.output, c.returned, c.returnedRound), stayed);
    }
    // The flight lit the avionics stack: the comparisons are not of dark panels only.
    EXPECT_NE(PanelsComingBack::held(run.output, "0xD02F", 0).find("12:0:"), std::string::npos) << run.output;
}

}  // namespace axo::testing
