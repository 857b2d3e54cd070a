/*
 * Turns a lever assignment code into its short name through a table of runs, each pairing
 * consecutive codes with one array of names. The lookup finds the run that holds the code and
 * indexes its array by the distance from the run's first code.
 */
#include "testgui/model/outputs/LeverNames.h"

namespace axo::testgui {
namespace {

// count is the only bound on the index, so it must not exceed the length of names.
struct NameRun {
    int firstCode;
    const char* const* names;
    int count;
};

constexpr const char* throttles[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};
constexpr const char* props[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
constexpr const char* mixtures[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};
constexpr const char* carbHeatGroups[] = {"CA", "CO", "CE"};
constexpr const char* carbHeats[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};
constexpr const char* spoilerToFlaps[] = {"S", "RA", "F"};
constexpr const char* groups[] = {"TA", "TO", "TE", "PA", "PO", "PE", "MA", "MO", "ME",
                                  "TL", "TR", "PL", "PR", "ML", "MR", "CL", "CR",
                                  "WS", "TV", "DH", "IN", "RL", "RR"};
constexpr const char* reversers[] = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"};

// Codes 40 and 41 are aircraft types of the same table and have no lever.
constexpr NameRun runs[] = {
    {2, throttles, 8},      {10, props, 8},          {18, mixtures, 8}, {26, carbHeatGroups, 3},
    {29, carbHeats, 8},     {37, spoilerToFlaps, 3}, {42, groups, 23},  {65, reversers, 8},
};

}  // namespace

const char* leverAssignmentName(int code) {
    for (const NameRun& run : runs) {
        // Code 44 lies in the run 42 to 64, so offset 2 gives "TE". Negative codes, gaps and codes
        // past 72 match no run.
        if (code >= run.firstCode && code < run.firstCode + run.count) return run.names[code - run.firstCode];
    }
    return "U";
}

}  // namespace axo::testgui
