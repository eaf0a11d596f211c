// Checks what a block plug-in on the common frame says about itself and what
// it registers.
#pragma once

#include "BlockTest/BlockHarness.h"

#include <string>
#include <vector>

namespace BlockTest
{

struct PluginDescription
{
    std::string name;
    std::string version;
    std::string buildDate;
    // In registration order.
    std::vector<std::string> types;
};

// The six metadata texts in the frame's form, the "Filters" list, and that
// each type makes a block whose getType() is its type name.
void expectPluginDescription(BlockHarness& harness, const PluginDescription& expected);

// The library's entry points, called directly: the engine version it was
// built for, a second start that installs nothing more, and a stop that
// uninstalls its plug-in.
void expectEntryPoints(const std::string& file);

} // namespace BlockTest
