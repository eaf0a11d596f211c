// weft-ccode-runner started by hand, with --help or with what the
// application never gives it: it says in words that the application starts
// it, prints nothing of its protocol, and fails.
#include "Hub/CScriptEngine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Hub::CScriptEngine;

namespace
{

struct Start
{
    // Becomes the end of the test's name, so it must be unique in kStarts and hold only letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    std::vector<std::string> arguments;
    // Standard input a pipe, as the application gives it, rather than
    // /dev/null.
    bool inputPipe;
    // Where the words go: standard output for --help, else standard error.
    bool toOutput;
};

void PrintTo(const Start& start, std::ostream* out)
{
    *out << start.name;
}

// Stands in kStarts for this process's id, which startByHand puts in its place. The runner is a
// direct child of the test, so that case names its true parent and must be refused for its input,
// /dev/null, alone. Defined before kStarts, whose initializer copies it.
const std::string kOwnId = "<the test's id>";

const Start kStarts[] = {
    {"Help", {"--help"}, false, true},
    {"ShortHelp", {"-h"}, false, true},
    {"NoArguments", {}, true, false},
    {"AnUnknownOption", {"--verbose"}, true, false},
    {"AnotherParent", {"--parent", "1"}, true, false},
    {"AParentThatIsNoNumber", {"--parent", "me"}, true, false},
    {"ItsParentFromATerminalOrFile", {"--parent", kOwnId}, false, false},
    {"AWatchdogOfAnotherParent", {"--watch", "1", "1"}, true, false},
};

struct Ended
{
    // Stays -1 when the spawn fails. WIFEXITED(-1) is false on Linux, so the test then stops at
    // its first assertion.
    int status = -1;
    std::string output;
    std::string error;
};

// Reads both pipes until they close, then reaps the process.
Ended startByHand(const Start& start)
{
    const std::string path = CScriptEngine::getDefaultRunnerPath();
    std::vector<std::string> words = {path};
    for (const std::string& argument : start.arguments)
        words.push_back(argument == kOwnId ? std::to_string(::getpid()) : argument);
    // Points into the strings of words, which must not grow or change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    int input[2], output[2], error[2];
    // Close-on-exec keeps these pipe ends out of the runner, except the copies dup2 makes as 0, 1
    // and 2. Otherwise it would hold the write end of its own input and never see that input
    // close.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
        ::pipe2(error, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.inputPipe)
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error[1], 2);
    pid_t process = -1;
    const int spawned =
        ::posix_spawn(&process, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The runner has its own copies. While this process kept output[1] or error[1] open, the reads
    // below would never meet an end of file.
    for (const int end : {input[0], output[1], error[1]})
        ::close(end);
    Ended ended;
    if (spawned == 0)
    {
        // A runner that took this for a real start waits for a request: the
        // closed input ends it.
        ::close(input[1]);
        input[1] = -1;
        // Both are watched at once: a runner blocked on a full error pipe would never close its
        // output.
        pollfd ends[2] = {{output[0], POLLIN, 0}, {error[0], POLLIN, 0}};
        std::string* texts[2] = {&ended.output, &ended.error};
        // The 20 seconds bound each wait for something to read, not the whole run.
        for (int open = 2; open > 0 && ::poll(ends, 2, 20000) > 0;)
            for (int i = 0; i < 2; ++i)
            {
                if (ends[i].fd < 0 || ends[i].revents == 0)
                    continue;
                char chunk[4096];
                const ssize_t count = ::read(ends[i].fd, chunk, sizeof chunk);
                if (count > 0)
                    texts[i]->append(chunk, static_cast<std::size_t>(count));
                else
                {
                    // poll skips a negative descriptor and clears its revents, so an ended pipe is
                    // not read again. The real descriptor is still in output[0] or error[0] and is
                    // closed below.
                    ends[i].fd = -1;
                    --open;
                }
            }
        ::waitpid(process, &ended.status, 0);
    }
    for (const int end : {input[1], output[0], error[0]})
        if (end >= 0)
            ::close(end);
    return ended;
}

bool isWords(const std::string& text)
{
    // Printable ASCII, 32 to 126, and newlines pass; a tab, a zero byte or anything above 126 does
    // not. Empty text passes.
    for (const char c : text)
        if ((c < ' ' || c > '~') && c != '\n')
            return false;
    return true;
}

class RunnerByHandTest : public ::testing::TestWithParam<Start>
{
};

TEST_P(RunnerByHandTest, SaysInWordsThatTheApplicationStartsItAndFails)
{
    const Start& start = GetParam();
    const Ended ended = startByHand(start);
    ASSERT_TRUE(WIFEXITED(ended.status)) << ended.status;
    EXPECT_EQ(2, WEXITSTATUS(ended.status));
    const std::string& said = start.toOutput ? ended.output : ended.error;
    EXPECT_NE(std::string::npos, said.find("The application starts it")) << said;
    EXPECT_NE(std::string::npos, said.find("it is not started by hand")) << said;
    EXPECT_EQ("", start.toOutput ? ended.error : ended.output);
    EXPECT_TRUE(isWords(ended.output + ended.error)) << ended.output << ended.error;
}

INSTANTIATE_TEST_SUITE_P(, RunnerByHandTest, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Start>& info)
                         { return std::string(info.param.name); });

} // namespace
