// The shapes the AGM attitude blocks copy out of a loaded problem. A load
// succeeds whatever the file gives, so the blocks check before they adopt it.
#pragma once

#include "Orientation/AgmProblemBase.h"

#include <string>

// Poco::DataFormatException naming the file, the key and both shapes when
// "**XhatKK" is not a non-zero 4 x 1, "**Pf" or "**Qd" not 4 x 4, or
// "**Rddyn" or "**Rdstat" not 6 x 6.
void checkSettingsShapes(const AgmProblemBase& problem, const std::string& path);
