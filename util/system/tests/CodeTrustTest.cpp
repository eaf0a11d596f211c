#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Util::System::CodeTrust;

namespace
{

// Every test leaves the process as it found it: trusted, without a folder.
class CodeTrustTest : public ::testing::Test
{
protected:
    ~CodeTrustTest() override { CodeTrust::trust(""); }
};

TEST_F(CodeTrustTest, AProcessWithoutAProjectRunsItsCode)
{
    EXPECT_TRUE(CodeTrust::isTrusted());
    EXPECT_NO_THROW(CodeTrust::check("The script"));
}

TEST_F(CodeTrustTest, ARestrictedProjectRunsNothingUntilTrusted)
{
    CodeTrust::restrict("/home/me/received");
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_EQ("/home/me/received", CodeTrust::getFolder());
    try
    {
        CodeTrust::check("The script 'x'");
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::NoPermissionException& e)
    {
        EXPECT_EQ("The script 'x' does not run: the project is not trusted", e.message());
    }
    CodeTrust::trust("/home/me/received");
    EXPECT_TRUE(CodeTrust::isTrusted());
}

TEST_F(CodeTrustTest, RelativeLibraryNamesComeFromTheProjectFolderOnly)
{
    CodeTrust::trust("/home/me/project");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/opt/user/step.so", "/opt/user/step.so"},
        {"step.so", "/home/me/project/step.so"},
        {"libm.so.6", "/home/me/project/libm.so.6"},
        {"./step.so", "/home/me/project/step.so"},
        {"user\\step.so", "/home/me/project/user/step.so"},
        {"../step.so", "/home/me/step.so"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.second, CodeTrust::libraryPath(row.first)) << row.first;

    CodeTrust::trust("");
    EXPECT_EQ("/opt/step.so", CodeTrust::libraryPath("/opt/step.so"));
    EXPECT_THROW(CodeTrust::libraryPath("step.so"), Poco::InvalidArgumentException)
        << "never the current folder";
}

TEST_F(CodeTrustTest, ListenersHearEachGrantOnly)
{
    int heard = 0;
    const int id = CodeTrust::addListener([&heard] { ++heard; });
    CodeTrust::trust("/a");
    EXPECT_EQ(0, heard) << "already trusted: nothing waited";
    CodeTrust::restrict("/a");
    CodeTrust::trust("/a");
    EXPECT_EQ(1, heard);
    CodeTrust::removeListener(id);
    CodeTrust::restrict("/a");
    CodeTrust::trust("/a");
    EXPECT_EQ(1, heard);
}

TEST_F(CodeTrustTest, AListenerMayRemoveItselfOrAnotherDuringDelivery)
{
    std::vector<std::string> heard;
    int second = 0;
    int first = 0;
    first = CodeTrust::addListener(
        [&]
        {
            heard.push_back("first");
            CodeTrust::removeListener(first);
            CodeTrust::removeListener(second);
        });
    second = CodeTrust::addListener([&] { heard.push_back("second"); });
    const int third = CodeTrust::addListener([&] { heard.push_back("third"); });
    CodeTrust::restrict("");
    CodeTrust::trust("");
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), heard);
    CodeTrust::removeListener(third);
}

} // namespace
