// What the two quaternion plug-ins register, and how they describe themselves.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

// The type names are listed in registration order, not merely as a set: FilterQuaternionInv comes
// before the otherwise alphabetical rest, and moving a registration means changing the list here.
TEST(QuaternionPluginsTest, registerTheirBlockTypesInOrder)
{
    BlockTest::BlockHarness internal("WeftPluginAlgebraQuaternionInternal-1.2.4");
    BlockTest::expectPluginDescription(
        internal, {"AlgebraQuaternionInternal",
                   "1.2.4",
                   "Tue 06/27/2017",
                   {"FilterQuaternionInv", "FilterQuaternionConjugate", "FilterQuaternionExp",
                    "FilterQuaternionInverse", "FilterQuaternionLog", "FilterQuaternionMult",
                    "FilterQuaternionPower"}});
    // The embeddable plug-in has a single inverse type, so its list has six names against the
    // seven above. Its types start with Block instead of Filter, which keeps the names of the two
    // plug-ins distinct.
    BlockTest::BlockHarness embeddable("WeftPluginAlgebraQuaternionEmbeddable-1.2.4");
    BlockTest::expectPluginDescription(
        embeddable, {"AlgebraQuaternionEmbeddable",
                     "1.2.4",
                     "Tue 06/27/2017",
                     {"BlockQuaternionConjugate", "BlockQuaternionExp", "BlockQuaternionInverse",
                      "BlockQuaternionLog", "BlockQuaternionMult", "BlockQuaternionPower"}});
}

} // namespace
