// A block plug-in library opened by a test itself, to call its entry points
// directly, and what a flow manager then knows of plug-ins.
//
//   Weft::Core::FlowManager flowManager;
//   BlockTest::PluginLibrary library("WeftPluginArrayMath-1.2.4");
//   library.start();
//   EXPECT_EQ(BlockTest::installedPlugins(flowManager).size(), 1u);
#pragma once

#include "Weft/Core/PluginManager.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Core
{
class FlowManager;
class PluginMetaData;
} // namespace Core
} // namespace Weft

namespace BlockTest
{

class PluginLibrary
{
public:
    // <file><module suffix> from the test program's folder (a file with a
    // folder: from that folder); std::runtime_error when it cannot be opened.
    explicit PluginLibrary(const std::string& file);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    void start();
    void stop();
    const char* weftVersion();

private:
    void* entry(const char* name);

    void* _handle;
};

std::vector<Weft::Core::PluginManager::ComponentIndex>
installedPlugins(const Weft::Core::FlowManager& flowManager);

// The block types the metadata lists, in registration order.
const std::vector<std::string>& filterTypes(const Weft::Core::PluginMetaData& metaData);

} // namespace BlockTest
