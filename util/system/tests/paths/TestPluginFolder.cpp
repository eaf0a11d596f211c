// The one place that spells the build's folder of test libraries: as a
// compile definition of every test that links the shared helpers it would
// make each of them miss the compiler cache in a fresh clone.
#include "TestPluginFolder.h"

namespace TestSupport
{

std::string testPluginFolder()
{
    return TEST_PLUGIN_FOLDER;
}

} // namespace TestSupport
