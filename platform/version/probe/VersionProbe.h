#pragma once
// A function that lives in the version_probe shared object (version 5.6.7.8).

extern "C" int axoVersionProbe();
