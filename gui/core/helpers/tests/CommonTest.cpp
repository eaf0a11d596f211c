// The shared constants and the GUI core's version.
#include "Bench/Common.h"
#include "Bench/BenchVersion.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/ComponentVersion.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

TEST(CommonTest, VersionNumberIsTheTextsNumberWithoutItsSuffix)
{
    // Each part takes its own bits: a version 1.2.3 would be 0x010203, or 66051. Minor and patch
    // must stay below 256, or they would run into the part above.
    EXPECT_EQ(BenchVersion(), (QB_BENCH_VERSION_MAJOR << 16) | (QB_BENCH_VERSION_MINOR << 8) |
                                  QB_BENCH_VERSION_PATCH);
    EXPECT_STREQ(BenchVersionName(), QB_BENCH_VERSION);
    // Parsing the version text must give the same number, which ties the text macro to the three
    // number macros.
    EXPECT_EQ(Weft::Core::ComponentVersion::parseVersion(BenchVersionName()),
              static_cast<unsigned>(BenchVersion()));
    // Found under their plain names, as plug-ins and tools look them up.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "BenchVersion"), nullptr);
    // dlsym compares exact symbol names, so this holds only while the functions have C linkage and
    // are exported; a mangled C++ name would not be found.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "BenchVersionName"), nullptr);
}

TEST(CommonTest, Constants)
{
    // The first member is a reference, so the rows refer to the constants themselves and copy no
    // strings.
    const std::pair<const QString&, const char*> cases[] = {
        {Common::SavefileVersion, "3.0.0"},
        {Common::ProjectExtension, "flow"},
        {Common::BackupExtension, "bak"},
        {Common::CoreExtension, "core"},
        {Common::LibraryFilterPluginPrefix, "WeftPlugin"},
        {Common::LibraryPanelPluginPrefix, "BenchPlugin"},
        {Common::LibraryPluginPostfix, ".so"},
        {Common::LibraryPluginDebugPostfix, "_d.so"},
        {Common::PluginPrefix, "Plugin"},
        {Common::EmbeddablePostfix, "Embeddable"},
        {Common::BlockPrefix, "Block"},
        {Common::FilterNameSeparator, "::"},
        {Common::DefaultFilterManagerName, "Main"},
        {Common::AutosaveBasename, "~"},
        {Common::ProductVersionFile, "ProductVersion.txt"},
        {Common::Deprecated::FilterPrefix, "Filter"},
        {Common::Deprecated::CWisePrefix, "CWise"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first, c.second);
    // Compared apart from the table, which holds only strings.
    EXPECT_EQ(Common::DefaultPixelSize, 11);
    // The parentheses around the braces keep the macro from splitting its arguments at the comma
    // in the list.
    EXPECT_EQ(Common::Deprecated::ProjectExtensions, QStringList({"calvexlab2", "cvxproj"}));
}

} // namespace
} // namespace Bench
