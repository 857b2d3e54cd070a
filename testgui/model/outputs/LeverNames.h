#pragma once
// Short names of the throttle-quadrant lever assignments, as held in the
// configuration's custom-position settings.

namespace axo::testgui {

// "U" for every code that names no lever.
const char* leverAssignmentName(int code);

}  // namespace axo::testgui
