#pragma once
// For the tests on the library's own demo cockpit: the hand libVormel.so
// gives the test program when it plugs its cockpit in (null before, or
// without AXO_HID=emulated). The test program defines the hook once
// (CMainAXODlgQt_test.cpp).

#include "democockpit/DemoCockpitControl.h"

const AXODemoCockpitControl* libraryDemoCockpit();
