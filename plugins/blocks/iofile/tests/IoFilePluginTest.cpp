// What the file input/output plug-in registers, and how it describes itself.
#include "IoFileTestSupport.h"
#include "QuillbenchVersion.h"

#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"

#include <gtest/gtest.h>

// Compares the plug-in's whole description, with its block types in their order, to fixed values,
// then loads the library directly to compare the engine version it reports with the one of the
// build. The version 1.2.0 also appears in kPlugin, so both places change together.
TEST(IoFilePluginTest, RegistersItsBlockTypesInOrder)
{
    BlockTest::BlockHarness harness(IoFileTest::kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"IoFileInternal",
                  "1.2.0",
                  "Tue 08/23/2016",
                  {"FilterAutoRecord", "FilterRecord", "FilterRecordImmediate", "FilterReplay",
                   "FilterFileExists", "FilterListFiles", "FilterReadArray", "FilterWriteArray",
                   "FilterStringFromArchive", "FilterStringFromFile", "FilterStringToArchive",
                   "FilterStringToFile"}});
}

TEST(IoFilePluginTest, NamesTheEngineVersionItIsBuiltFor)
{
    BlockTest::PluginLibrary library(IoFileTest::kPlugin);
    EXPECT_STREQ(library.weftVersion(), QB_WEFT_VERSION);
}
