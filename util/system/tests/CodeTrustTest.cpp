/*
 * Exercises the process-wide trust state behind CodeTrust's static functions: whether project code
 * may run, which folder it belongs to, and which file digests the trust holds. Tests move that
 * state with restrict, track and trust, then read it back through queries, exception messages and
 * listener calls. Where files are tracked, track comes before trust, and the checks that depend on
 * both follow. The state outlives a single test, so the fixture's destructor puts it back, and a
 * test that adds a listener removes it by its id.
 */
#include "Util/System/CodeTrust.h"

#include "FailureOf.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Util::System::CodeTrust;

namespace
{

// Every test leaves the process as it found it: trusted, without a folder.
class CodeTrustTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops while the process is restricted does
    // not make the next ones fail. Tracking and trust are separate states, hence the two calls.
    ~CodeTrustTest() override
    {
        CodeTrust::untrack();
        CodeTrust::trust("");
    }
};

TEST_F(CodeTrustTest, AProcessWithoutAProjectRunsItsCode)
{
    EXPECT_TRUE(CodeTrust::isTrusted());
    EXPECT_NO_THROW(CodeTrust::check("The script"));
}

TEST_F(CodeTrustTest, ARestrictedProjectRunsNothingUntilTrusted)
{
    // restrict withdraws the trust and names the folder in one call, so getFolder already answers
    // while nothing may run.
    CodeTrust::restrict("/home/me/received");
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_EQ("/home/me/received", CodeTrust::getFolder());
    try
    {
        // The caller's text becomes the start of the message. ADD_FAILURE records a missing
        // exception without leaving the test, so the trust step below still runs.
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
    // An absolute name stays as it is and any other is joined to the folder, even "libm.so.6",
    // which the loader would look up in the system's folders. A backslash counts as a separator,
    // and "../step.so" takes "project" off, giving /home/me/step.so. An empty name stays empty.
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
    // Only the step from restricted to trusted is announced: the first trust below leaves the
    // count at 0, and restrict followed by trust makes it 1.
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
    // Both ids exist before the listeners do, because the first listener reads them by reference
    // when it is called, long after addListener has returned them.
    int second = 0;
    int first = 0;
    first = CodeTrust::addListener(
        [&]
        {
            heard.push_back("first");
            CodeTrust::removeListener(first);
            // The second listener has not been called yet at this point. Removing it must cancel
            // its call in the same delivery without costing the third one its own.
            CodeTrust::removeListener(second);
        });
    second = CodeTrust::addListener([&] { heard.push_back("second"); });
    const int third = CodeTrust::addListener([&] { heard.push_back("third"); });
    CodeTrust::restrict("");
    CodeTrust::trust("");
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), heard);
    // The other two are already gone. This one refers to the local list, so it must not outlive
    // the test.
    CodeTrust::removeListener(third);
}

TEST_F(CodeTrustTest, AFileReachedUnderTheTrustIsRecordedOnceAndThenMustNotChange)
{
    std::vector<std::string> heard;
    const int id = CodeTrust::addFileListener(
        [&heard](const CodeTrust::FileEvent& event)
        {
            heard.push_back(std::string(event.kind == CodeTrust::FileEvent::Changed ? "changed "
                                                                                    : "recorded ") +
                            event.path + " " + event.digest);
        });
    // This spelling and "/home/me/project/mod.lua" name one file. The record has to use the
    // shorter form, or the file would get two entries.
    const std::string module = "/home/me/project/lib/../mod.lua";
    CodeTrust::checkReached(module, "aa");
    EXPECT_TRUE(CodeTrust::getTracked().empty()) << "no project file: nothing is tracked";

    CodeTrust::track({{"/home/me/project/step.so", "11"}});
    CodeTrust::trust("/home/me/project");
    // The first call records the digest "aa"; the second finds it under the normal path, agrees
    // and raises no event.
    CodeTrust::checkReached(module, "aa");
    CodeTrust::checkReached("/home/me/project/mod.lua", "aa");
    EXPECT_EQ((CodeTrust::Digests{{"/home/me/project/step.so", "11"},
                                  {"/home/me/project/mod.lua", "aa"}}),
              CodeTrust::getTracked());
    // A different digest has three effects, checked in turn: the call throws with the normal path,
    // the trust is withdrawn for the whole process, and the path is listed as changed.
    EXPECT_EQ("'/home/me/project/mod.lua' does not run: it changed since the project was trusted",
              TestSupport::failureOf<Poco::NoPermissionException>(
                  [&] { CodeTrust::checkReached(module, "bb"); }));
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_EQ((std::vector<std::string>{"/home/me/project/mod.lua"}), CodeTrust::getChanged());
    EXPECT_EQ("'/home/me/project/other.lua' does not run: the project is not trusted",
              TestSupport::failureOf<Poco::NoPermissionException>(
                  [&] { CodeTrust::checkReached("/home/me/project/other.lua", "cc"); }));
    // The digest "11" still matches its record, yet the missing trust is decided first, so the
    // message gives that reason and not a change.
    EXPECT_EQ("'/home/me/project/step.so' does not run: the project is not trusted",
              TestSupport::failureOf<Poco::NoPermissionException>(
                  [&] { CodeTrust::checkTracked("/home/me/project/step.so", "11"); }));
    EXPECT_EQ((std::vector<std::string>{"recorded /home/me/project/mod.lua aa",
                                        "changed /home/me/project/mod.lua bb"}),
              heard);

    // Trusted again with the new bytes.
    CodeTrust::track({{"/home/me/project/mod.lua", "bb"}});
    // The table passed to track replaced the old one, so only mod.lua with "bb" is on record now,
    // and this grant empties the list of changed files.
    CodeTrust::trust("/home/me/project");
    EXPECT_TRUE(CodeTrust::getChanged().empty());
    EXPECT_NO_THROW(CodeTrust::checkReached(module, "bb"));
    // checkTracked demands an existing entry, where checkReached would add one.
    EXPECT_EQ("'/home/me/project/step.so' does not run: it changed since the project was trusted",
              TestSupport::failureOf<Poco::NoPermissionException>(
                  [&] { CodeTrust::checkTracked("/home/me/project/step.so", "11"); }))
        << "a tracked file the trust no longer records";
    CodeTrust::removeFileListener(id);
}

TEST_F(CodeTrustTest, PathsAreRecordedInOneForm)
{
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/a/b/c.lua", "/a/b/c.lua"},
        {"/a//b/./c.lua", "/a/b/c.lua"},
        {"/a/b/../c.lua", "/a/c.lua"},
        {"/../a.lua", "/a.lua"},
        {"/a/b/", "/a/b"},
        {"/", "/"},
    };
    for (const auto& [path, normal] : rows)
        EXPECT_EQ(normal, CodeTrust::normalPath(path)) << path;
    // Only the first character is compared, as the rest depends on where the test is run.
    EXPECT_EQ('/', CodeTrust::normalPath("x.lua").front()) << "relative to the current folder";
}

// Lua blocks reach their modules from flow workers at once: the first load
// is recorded once, whichever worker comes first.
TEST_F(CodeTrustTest, WorkersReachingOneNewFileRecordItOnce)
{
    std::atomic<int> recorded{0};
    const int id = CodeTrust::addFileListener(
        [&recorded](const CodeTrust::FileEvent& event)
        {
            if (event.kind == CodeTrust::FileEvent::Recorded)
                ++recorded;
        });
    // Even an empty table turns tracking on; without this call checkReached would record nothing.
    CodeTrust::track({});
    CodeTrust::trust("/p");
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back(
            [&failures]
            {
                // Eight workers make 200 calls each, 1600 in all, over the names m0 to m19. Each
                // file is reached 80 times but may be recorded once, hence the 20 expected below.
                // The digest is the same throughout, so no call looks like a change.
                for (int j = 0; j < 200; ++j)
                    try
                    {
                        CodeTrust::checkReached("/p/m" + std::to_string(j % 20) + ".lua", "d");
                    }
                    catch (...)
                    {
                        // An exception that leaves a thread's function ends the process, so it is
                        // counted here and judged after the joins.
                        ++failures;
                    }
            });
    for (std::thread& worker : workers)
        worker.join();
    CodeTrust::removeFileListener(id);
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(20, recorded.load());
    EXPECT_TRUE(CodeTrust::isTrusted());
}

} // namespace
