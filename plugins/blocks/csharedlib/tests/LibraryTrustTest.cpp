// The C library block in a project that is not trusted: "autoLoad" and an
// explicit load wait, nothing of the library runs, and trusting the project
// loads what waited; a relative name comes from the project's folder.
#include "UserLibraryCopy.h"

#include "BlockTest/BlockHarness.h"
#include "Util/System/CodeTrust.h"

#include <Poco/Path.h>

#include <gtest/gtest.h>

#include <string>

using namespace CSharedLibTest;
using BlockTest::BlockHarness;
using BlockTest::expectFailure;
using BlockTest::TestedBlock;
using Util::System::CodeTrust;

namespace
{

const std::string Manifest = "symbol-step=step_0_0\nsymbol-initialize=initialize\n";

// Each case starts restricted in the library's folder and leaves the process trusted.
class LibraryTrustTest : public ::testing::Test
{
protected:
    LibraryTrustTest() { CodeTrust::restrict(Poco::Path(library.path()).parent().toString()); }
    ~LibraryTrustTest() override { CodeTrust::trust(""); }

    UserLibraryCopy library{Manifest};
    BlockHarness harness{Plugin};
};

TEST_F(LibraryTrustTest, AutoLoadWaitsForTheTrustThenLoads)
{
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    block.set("autoLoad", "1");
    block.set("library", "user.so");
    EXPECT_EQ("0", block.get("loaded"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.calls("initialize").empty());

    CodeTrust::trust(CodeTrust::getFolder());
    EXPECT_EQ("1", block.get("loaded"));
    EXPECT_TRUE(library.isLoaded()) << "the relative name, from the project's folder";
    EXPECT_EQ(1u, library.calls("initialize").size());
}

TEST_F(LibraryTrustTest, AnExplicitLoadIsRefusedWhileRestricted)
{
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    block.set("library", library.path());
    expectFailure([&] { block.set("loaded", "1"); }, "No permission",
                  "The library " + library.path() + " does not run: the project is not trusted");
    EXPECT_FALSE(library.isLoaded());

    // Without autoLoad, trusting loads nothing by itself.
    CodeTrust::trust(CodeTrust::getFolder());
    EXPECT_EQ("0", block.get("loaded"));
    block.set("loaded", "1");
    EXPECT_TRUE(library.isLoaded());
}

TEST_F(LibraryTrustTest, ABlockGoneBeforeTheTrustIsNotCalled)
{
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    block.set("autoLoad", "1");
    block.set("library", library.path());
    harness.destroy(block);
    CodeTrust::trust(CodeTrust::getFolder());
    EXPECT_FALSE(library.isLoaded());
}

} // namespace
