// The C-code block in a flow pass by pass, with its real runner and a small
// SDK of the compiler's own headers: the sample program, results and
// failures of user code, compile errors and the block's sizes.
#include "BlockTest/BlockHarness.h"
#include "HubTest/CompileErrorPrograms.h"
#include "HubTest/StandardHeaderPrograms.h"
#include "ScopedVariables.h"
#include "Util/System/CodeTrust.h"
#include "Weft/Core/ScriptProperty.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace
{

// Runs one C-code block at a time in a flow that the tests drive by hand: feed() places a matrix
// at a time, pass() lets the flow process it, and output() is then compared. Problems are read
// from the captured log, so the tests check the exact lines as well as the data.
class BlockCCodeTest : public ::testing::Test
{
protected:
    // Names the SDK variable in both cases and gives it a value only with the SDK, so a test
    // without it does not depend on what the environment of the test run holds.
    explicit BlockCCodeTest(bool withSdk = true)
        : _sdk({"VLTN_CURRENT_SDK_PATH"},
               withSdk ? std::map<std::string, std::string>{{"VLTN_CURRENT_SDK_PATH",
                                                             KX5170_CCODE_TEST_SDK}}
                       : std::map<std::string, std::string>{}),
          _harness(KX5170_PLUGIN_FILE)
    {
    }

    // Empty code leaves ImplCode as the block made it, with its default program. Other code goes
    // through the setter, which throws Poco::SyntaxException for a program that does not compile;
    // tests that expect this make the block without code first and call set() themselves, so that
    // they still hold the block after the exception.
    BlockTest::TestedBlock& makeBlock(const std::string& code = std::string())
    {
        BlockTest::TestedBlock& block = _harness.create("BlockCCode", "B");
        if (!code.empty())
            block.set("ImplCode", code);
        return block;
    }

    // Gives the texts of one priority in the order they were logged. The lines add up over a whole
    // test, so a test that loops over cases notes the size first and looks at what came after it.
    std::vector<std::string> logAt(Poco::Message::Priority priority) const
    {
        std::vector<std::string> texts;
        for (const WeftTest::LogLine& line : _harness.logLines())
            if (line.priority == priority)
                texts.push_back(line.text);
        return texts;
    }

    // Must stay declared above _harness: members are built in this order and destroyed in reverse,
    // so the harness and its blocks live entirely within the scope of the variable.
    TestSupport::ScopedVariables _sdk;
    BlockTest::BlockHarness _harness;
};

// TEST_F builds its fixture without arguments, so the choice of no SDK needs a class of its own.
class BlockCCodeWithoutSdkTest : public BlockCCodeTest
{
protected:
    BlockCCodeWithoutSdkTest() : BlockCCodeTest(false) {}
};

// data_event returns what its first input says and sends input + 1 when it
// returns 0; init sets a counter that each data_event sends and increments.
const char* const kCounterProgram = R"(static int counter;
static void init() { counter = 100; dbg_printf("init %d \t\n", counter); }
static char data_event(const float* input, float* output, char* outputValid) {
    if (input[0] != 0) return (char)input[0];
    output[0] = counter++; *outputValid = 1; return 0;
}
)";

} // namespace

// The maximum is taken over absolute values and lasts from pass to pass. Row {1, -5, 3} raises it
// to 1 on X and to 5 on Y, while 3 changes nothing; {2, 2, 2} stays below 5 and sends nothing; {0,
// 0, 7} raises it to 7 on Z. Hence three log lines from two passes with output.
TEST_F(BlockCCodeTest, TheSampleKeepsTheRunningMaximum)
{
    BlockTest::TestedBlock& block = makeBlock();
    // The cast to a reference throws std::bad_cast if the property is of another type, which fails
    // the test as well.
    EXPECT_EQ(
        "C", dynamic_cast<const Weft::Core::ScriptProperty&>(block.filter().getProperty("ImplCode"))
                 .getLanguage());
    block.set("InputSize", "3");
    const struct
    {
        CvxMatrixXd row;
        std::optional<double> max;
    } rows[] = {{BlockTest::matrix(1, 3, {1, -5, 3}), 5.0},
                {BlockTest::matrix(1, 3, {2, 2, 2}), std::nullopt},
                {BlockTest::matrix(1, 3, {0, 0, 7}), 7.0}};
    double time = 1.0;
    for (const auto& row : rows)
    {
        block.feed("input", row.row, time);
        _harness.pass();
        // No value means that the pass must leave the output empty, not that it repeats the old
        // maximum.
        if (row.max)
            EXPECT_TRUE(BlockTest::isOutput(block.output("output"),
                                            BlockTest::matrix(1, 1, {*row.max}), time));
        else
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
        time += 1.0;
    }
    EXPECT_EQ((std::vector<std::string>{"[B] Got new max on X", "[B] Got new max on Y",
                                        "[B] Got new max on Z"}),
              logAt(Poco::Message::PRIO_INFORMATION));
    EXPECT_TRUE(logAt(Poco::Message::PRIO_ERROR).empty());
}

// The counter makes the program's state visible: a value that goes on counting shows that the
// program was kept, and 100 shows that init ran just before.
TEST_F(BlockCCodeTest, ResultsAndResetOfTheUsersProgram)
{
    BlockTest::TestedBlock& block = makeBlock(kCounterProgram);
    block.feed("input", BlockTest::matrix(1, 1, {0}), 1.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), 1.0));
    // A result other than 0: one error line, written as a character, and no output.
    for (double time : {2.0, 3.0})
    {
        block.feed("input", BlockTest::matrix(1, 1, {1}), time);
        _harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
    }
    EXPECT_EQ((std::vector<std::string>{"[B] Returned: \x01", "[B] Returned: \x01"}),
              logAt(Poco::Message::PRIO_ERROR));
    // 101 shows two things: the refused events returned before counter++, and a result other than
    // 0 neither stops the program nor runs init again.
    block.feed("input", BlockTest::matrix(1, 1, {0}), 4.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {101}), 4.0));
    // Reset: init runs again before the next data event.
    block.command("Reset");
    block.feed("input", BlockTest::matrix(1, 1, {0}), 5.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), 5.0));
    // dbg_printf reaches the log through dbg_trace, without trailing blanks.
    EXPECT_EQ((std::vector<std::string>{"[B] init 100", "[B] init 100"}),
              logAt(Poco::Message::PRIO_INFORMATION));
}

// All three programs compile, so makeBlock does not throw; what they lack or do wrong shows when a
// pass calls them. After such a failure the block stays silent until ImplCode is set, unlike after
// a nonzero result, which leaves the program running.
TEST_F(BlockCCodeTest, AFailedCallStopsTheProgramUntilItIsSetAgain)
{
    struct Case
    {
        // Labels the failures and also selects the timing check below, so renaming the endless
        // loop case here alone would silently drop that check.
        const char* what;
        std::string code;
        std::string error;
    };
    const Case cases[] = {
        {"missing init",
         "static char data_event(const float* i, float* o, char* v) { *v = 1; return 0; }\n",
         "[B] Runtime exception: Execution has been aborted (init() not implemented). Please "
         "review your implementation"},
        {"missing data_event", "static void init() {}\n",
         "[B] Runtime exception: Execution has been aborted (data_event() not implemented). "
         "Please review your implementation"},
        {"endless loop",
         "static void init() {}\n"
         "static char data_event(const float* i, float* o, char* v) { for (;;); }\n",
         "[B] Runtime exception: Execution takes too long and has been aborted. Please review "
         "your implementation"},
    };
    for (const Case& c : cases)
    {
        // The log still holds the errors of the earlier cases, so each case counts from here.
        const std::size_t before = logAt(Poco::Message::PRIO_ERROR).size();
        BlockTest::TestedBlock& block = makeBlock(c.code);
        block.feed("input", BlockTest::matrix(1, 1, {0}), 1.0);
        const auto start = std::chrono::steady_clock::now();
        _harness.pass();
        if (std::string(c.what) == "endless loop")
        {
            // Checks the lower bound alone: the loop must have been given at least 3 s before it
            // was aborted. How much longer the abort takes depends on the machine and is not
            // tested.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
        }
        const std::vector<std::string> errors = logAt(Poco::Message::PRIO_ERROR);
        // Has to be an ASSERT: errors.back() below is undefined on an empty list.
        ASSERT_EQ(before + 1, errors.size()) << c.what;
        EXPECT_EQ(c.error, errors.back()) << c.what;
        // Not called again: no new error line.
        block.feed("input", BlockTest::matrix(1, 1, {0}), 2.0);
        _harness.pass();
        EXPECT_EQ(before + 1, logAt(Poco::Message::PRIO_ERROR).size()) << c.what;
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("output"))) << c.what;
        // Setting the program again compiles and calls it again.
        block.set("ImplCode", kCounterProgram);
        block.feed("input", BlockTest::matrix(1, 1, {0}), 3.0);
        _harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), 3.0))
            << c.what;
        // Each case makes its block under the same name B, so the old one goes before the next is
        // created.
        _harness.destroy(block);
    }
}

// A compile error has to appear twice with the same words: as the exception of the setter, whose
// code() is the line in the user's text, and as one error line of the run that follows.
TEST_F(BlockCCodeTest, CompileErrorsReachTheSetterAtTheUsersLine)
{
    struct Case
    {
        std::string what;
        std::string code;
        int line;
    };
    std::vector<Case> cases = {
        {"two tokens in a row", "static void init() {}\nint x = 1 y;\n", 2},
        // An unclosed body: the compiler stumbles in the block's text after
        // it, reported at the user's last line.
        {"unclosed body",
         "static void init() {}\nstatic char data_event(const float* i, float* o, char* v) {\n"
         "    return 0;\n",
         3},
    };
    for (const HubTest::CompileErrorProgram& program : HubTest::compileErrorPrograms())
    {
        // The line is not known until the text is put together, so c.line is passed along and c is
        // copied into the list after the call. The first list opens data_event and declares x, the
        // second reads x and closes the body, so apart from the faulty part the function is
        // complete.
        Case c{program.what, std::string(), 0};
        c.code = HubTest::compileErrorText(
            program,
            {"static void init() {}",
             "static char data_event(const float* input, float* output, char* outputValid) {",
             "    int x = 0;"},
            {"    output[0] = x;", "    *outputValid = 1;", "    return 0;", "}"}, c.line);
        cases.push_back(c);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from the default program, so that the exception comes from the set() below and
        // the block is still there for the passes after it.
        BlockTest::TestedBlock& block = makeBlock();
        std::string message;
        try
        {
            block.set("ImplCode", c.code);
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::SyntaxException& e)
        {
            message = e.message();
            EXPECT_EQ(c.line, e.code()) << e.message();
            EXPECT_EQ(0u, e.message().rfind("line " + std::to_string(c.line) + ":", 0))
                << e.message();
        }
        // The run says it once, as the setter did.
        const std::size_t before = logAt(Poco::Message::PRIO_ERROR).size();
        // Both passes belong to one run. The second must add no error line, and neither may fall
        // back to the default program, which the block had before the failed set().
        for (double time : {1.0, 2.0})
        {
            block.feed("input", BlockTest::matrix(1, 1, {5}), time);
            _harness.pass();
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
        }
        const std::vector<std::string> errors = logAt(Poco::Message::PRIO_ERROR);
        ASSERT_EQ(before + 1, errors.size());
        // Compares with the message kept from the exception, so the log and the setter cannot
        // drift apart in wording or line.
        EXPECT_EQ("[B] The C code did not compile: " + message, errors.back());
        _harness.destroy(block);
    }
}

// A program is compiled again at the next run when what its compile read
// changed (the working folder that quoted includes are found from), or when
// it did not compile; one that does not compile says so once a run.
TEST_F(BlockCCodeTest, TheNextRunCompilesAgainWhatDidNotCompileOrReadAnotherFolder)
{
    // One program taken through two runs, the first in a folder that may lack hdr.h and the second
    // in a folder where it defines VALUE as 2.
    struct Case
    {
        const char* what;
        std::string code;
        // The header of the first run's folder; none when empty.
        std::string firstHeader;
        // What each run's two passes send.
        std::optional<double> firstRun;
        std::optional<double> secondRun;
        // Part of the compile error the setter and each failed run give; none when empty.
        std::string error;
        // Needed for the second run alone: the first fails exactly when the setter threw. In the
        // first case the two differ, as the missing header is found after the change of folder.
        bool secondRunFails;
    };
    const std::string including =
        "#include \"hdr.h\"\nstatic void init() {}\n"
        "static char data_event(const float* input, float* output, char* outputValid) {\n"
        "    output[0] = VALUE; *outputValid = 1; return 0;\n}\n";
    // The first case must recover without a new set(), the second must drop a good compile because
    // its header now comes from elsewhere (1 becomes 2), and the third must fail again with the
    // same message, since no folder mends its syntax.
    const Case cases[] = {
        {"a header only the second folder holds", including, "", std::nullopt, 2.0,
         "include file 'hdr.h' not found", false},
        {"a header of each folder", including, "#define VALUE 1\n", 1.0, 2.0, "", false},
        {"a syntax error", "static void init() {}\nint x = 1 y;\n", "", std::nullopt, std::nullopt,
         "line 2: ", true},
    };
    // Goes back in a destructor because a failed ASSERT returns from the test at once. The path is
    // read when the object is made, so it has to stand before the first chdir.
    struct WorkingFolder
    {
        const Poco::Path previous = Poco::Path::current();
        ~WorkingFolder() { EXPECT_EQ(0, ::chdir(previous.toString().c_str())); }
    } restored;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Poco::TemporaryFile first;
        Poco::TemporaryFile second;
        first.createDirectories();
        second.createDirectories();
        if (!c.firstHeader.empty())
            std::ofstream(first.path() + "/hdr.h") << c.firstHeader;
        // The unnamed stream is destroyed at the end of the statement, which closes the file, so
        // the header is complete on disk before any compile looks for it.
        std::ofstream(second.path() + "/hdr.h") << "#define VALUE 2\n";
        ASSERT_EQ(0, ::chdir(first.path().c_str()));
        BlockTest::TestedBlock& block = makeBlock();
        std::string failure;
        try
        {
            block.set("ImplCode", c.code);
        }
        catch (const Poco::SyntaxException& e)
        {
            failure = e.message();
        }
        // An empty c.error is found in every text, so for a program that should compile this line
        // proves nothing; the next one does, by asking that failure be empty exactly when c.error
        // is.
        EXPECT_NE(std::string::npos, failure.find(c.error)) << failure;
        EXPECT_EQ(c.error.empty(), failure.empty()) << failure;
        double time = 0.0;
        // Feeds two passes and compares the errors logged since its start. A failing run must log
        // the setter's message once for both passes, and a good run must log nothing. The time is
        // shared between the calls, so it keeps rising over the stop.
        const auto run = [&](const std::optional<double>& sent, bool fails)
        {
            const std::size_t before = logAt(Poco::Message::PRIO_ERROR).size();
            for (int pass = 0; pass < 2; ++pass)
            {
                block.feed("input", BlockTest::matrix(1, 1, {0}), ++time);
                _harness.pass();
                if (sent)
                    EXPECT_TRUE(BlockTest::isOutput(block.output("output"),
                                                    BlockTest::matrix(1, 1, {*sent}), time));
                else
                    EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
            }
            const std::vector<std::string> errors = logAt(Poco::Message::PRIO_ERROR);
            const std::vector<std::string> said(errors.begin() + before, errors.end());
            if (fails)
                EXPECT_EQ(std::vector<std::string>{"[B] The C code did not compile: " + failure},
                          said);
            else
                EXPECT_EQ(std::vector<std::string>{}, said);
        };
        run(c.firstRun, !failure.empty());
        // As the project's working folder mode sets it, then the next run.
        ASSERT_EQ(0, ::chdir(second.path().c_str()));
        // Ends the first run, so that the next pass begins another. ImplCode is not set again: a
        // changed output can come from a new compile at that start, not from the setter.
        _harness.getFlow().stop();
        run(c.secondRun, c.secondRunFails);
        _harness.destroy(block);
    }
}

// A thread the program left running ends with the run: the next run's
// program starts afresh from its init().
TEST_F(BlockCCodeTest, AFlowThatStartsAgainEndsTheThreadsItsProgramLeftRunning)
{
    // The count is taken before the thread is created, so the first pass sends 1 and the second 2,
    // and started keeps the second from adding another. The sleeper waits in pause() and uses no
    // processor time, so the watchdog has no cause to end it within the run. If the status file
    // cannot be read the program sends -1, which matches no expectation.
    BlockTest::TestedBlock& block = makeBlock(R"(#include <pthread.h>
#include <stdio.h>
#include <unistd.h>
static int started;
static void* sleeper(void* unused) { for (;;) pause(); return 0; }
static int threads(void) {
    char line[256];
    int count = -1;
    FILE* status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status))
        if (sscanf(line, "Threads: %d", &count) == 1) break;
    if (status) fclose(status);
    return count;
}
static void init() { started = 0; }
static char data_event(const float* input, float* output, char* outputValid) {
    pthread_t thread;
    output[0] = threads();
    if (!started && pthread_create(&thread, 0, sleeper, 0) == 0) started = 1;
    *outputValid = 1; return 0;
}
)");
    double time = 0.0;
    // The runner's threads as the program counts them in a pass.
    const auto threadsAre = [&](double threads)
    {
        block.feed("input", BlockTest::matrix(1, 1, {0}), ++time);
        _harness.pass();
        return BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {threads}),
                                   time);
    };
    EXPECT_TRUE(threadsAre(1));
    EXPECT_TRUE(threadsAre(2)) << "the program's thread runs on within the run";
    // Stopping the flow must end the runner's leftover thread. Had it lived on in the same
    // process, the next pass would count 2 even though init sets started back to 0.
    _harness.getFlow().stop();
    EXPECT_TRUE(threadsAre(1)) << "the thread of the last run ran on";
    _harness.destroy(block);
}

// A thread the program leaves spinning is ended within a second or two while
// the flow goes on passing data every 50 ms: a later pass runs in a new
// runner, whose program starts again from its init(), and no pass fails.
TEST_F(BlockCCodeTest, AThreadLeftSpinningIsEndedWithinTheRunAndItsProgramStartsAgain)
{
    // The thread is started by an input of 1, which is fed once, so the program in the new runner
    // leaves no thread behind. Before the restart the later passes send 101, 102 and so on; 100
    // can come back only through init.
    BlockTest::TestedBlock& block = makeBlock(R"(#include <pthread.h>
static int counter;
static void* spinner(void* unused) { for (;;); return 0; }
static void init() { counter = 100; dbg_printf("init %d\n", counter); }
static char data_event(const float* input, float* output, char* outputValid) {
    pthread_t thread;
    if (input[0] == 1) pthread_create(&thread, 0, spinner, 0);
    output[0] = counter++; *outputValid = 1; return 0;
}
)");
    double time = 1.0;
    block.feed("input", BlockTest::matrix(1, 1, {1}), time);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), time));
    const auto left = std::chrono::steady_clock::now();
    bool again = false;
    // Waits for the restart instead of for a fixed time, with 3 s as the limit. Passes before it
    // are not compared one by one; a failed one would show in the error log checked at the end.
    while (!again && std::chrono::steady_clock::now() - left < std::chrono::seconds(3))
    {
        // The watchdog counts processor time between requests, and these pauses provide it. A
        // spinning thread can use up to 50 ms in each, so a few of them exceed the 100 ms that
        // kIdleBudgetMs allows in a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        block.feed("input", BlockTest::matrix(1, 1, {0}), ++time);
        _harness.pass();
        again = BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), time);
    }
    EXPECT_TRUE(again) << "the program did not start again within 3 s";
    // Exactly two lines mean exactly one restart: one init for the first runner and one for its
    // successor.
    EXPECT_EQ((std::vector<std::string>{"[B] init 100", "[B] init 100"}),
              logAt(Poco::Message::PRIO_INFORMATION));
    const std::vector<std::string> warnings = logAt(Poco::Message::PRIO_WARNING);
    // Guards warnings[0] below, and shows that the ended runner is reported once and as a warning,
    // not as an error.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("was ended by its watchdog: it used the "
                                                  "processor between requests"))
        << warnings[0];
    EXPECT_TRUE(logAt(Poco::Message::PRIO_ERROR).empty());
    _harness.destroy(block);
}

// Each program includes one header and uses it in a statement that must leave its expected value
// in x. This tests both that the header compiles and that its functions work when called in the
// runner.
TEST_F(BlockCCodeTest, TheCLibrarysHeadersCompileAndTheirFunctionsRun)
{
    for (const HubTest::StandardHeaderProgram& program : HubTest::standardHeaderPrograms())
    {
        SCOPED_TRACE(program.header);
        BlockTest::TestedBlock& block = makeBlock();
        try
        {
            block.set("ImplCode", std::string("#include <") + program.header + ">\n" +
                                      HubTest::standardHeaderHelpers() +
                                      "static void init() {}\n"
                                      "static char data_event(const float* input, float* output, "
                                      "char* outputValid) {\n    int x = 0;\n    " +
                                      program.statement +
                                      "\n    output[0] = x; *outputValid = 1; return 0;\n}\n");
        }
        catch (const Poco::Exception& e)
        {
            // Records the failure without leaving the test, so one broken header does not hide the
            // results of those after it.
            ADD_FAILURE() << e.displayText();
        }
        block.feed("input", BlockTest::matrix(1, 1, {0}), 1.0);
        _harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("output"),
                                        BlockTest::matrix(1, 1, {double(program.value)}), 1.0));
        _harness.destroy(block);
    }
    EXPECT_TRUE(logAt(Poco::Message::PRIO_ERROR).empty());
}

// The block's working folder follows the project's working folder mode: a
// header of the project's folder that a program typed in the application's
// folder could not include compiles once the mode is the project's.
TEST_F(BlockCCodeTest, AQuotedIncludeFollowsTheWorkingFolder)
{
    // Two empty folders stand in for the application's and the project's, and hdr.h is written to
    // the second alone, so whether the include is found tells which folder the compile searched.
    Poco::TemporaryFile application;
    Poco::TemporaryFile project;
    application.createDirectories();
    project.createDirectories();
    std::ofstream(project.path() + "/hdr.h") << "#define VALUE 9\n";
    const Poco::Path previous = Poco::Path::current();
    const std::string code =
        "#include \"hdr.h\"\nstatic void init() {}\n"
        "static char data_event(const float* input, float* output, char* outputValid) {\n"
        "    output[0] = VALUE; *outputValid = 1; return 0;\n}\n";
    ASSERT_EQ(0, ::chdir(application.path().c_str()));
    BlockTest::TestedBlock& block = makeBlock();
    EXPECT_THROW(block.set("ImplCode", code), Poco::SyntaxException);
    ASSERT_EQ(0, ::chdir(project.path().c_str()));
    // The added newline makes this a different text from the refused one without changing the
    // program, so the test does not depend on what setting an equal text does.
    EXPECT_NO_THROW(block.set("ImplCode", code + "\n"));
    block.feed("input", BlockTest::matrix(1, 1, {0}), 1.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {9}), 1.0));
    // The working folder belongs to the whole process, so without this the tests that run later
    // would start in a temporary folder.
    ASSERT_EQ(0, ::chdir(previous.toString().c_str()));
}

// Covers the refusal of sizes outside the range and, for an accepted size, what happens when an
// input brings more values than that.
TEST_F(BlockCCodeTest, SizesAreBoundedAndAnInputNeverOverflowsTheBuffer)
{
    BlockTest::TestedBlock& block =
        makeBlock("static void init() {}\n"
                  "static char data_event(const float* i, float* o, char* v) {\n"
                  "    o[0] = i[0] + i[1]; o[1] = i[1]; *v = 1; return 0;\n"
                  "}\n");
    // One value below the range and one above it; both must be refused by the setter itself,
    // before any data arrives.
    for (const char* size : {"0", "40000"})
    {
        try
        {
            block.set("InputSize", size);
            ADD_FAILURE() << size;
        }
        catch (const Poco::RangeException& e)
        {
            EXPECT_NE(std::string::npos, e.message().find("does not fit in [1;32767]"))
                << e.message();
        }
    }
    block.set("InputSize", "2");
    block.set("OutputSize", "2");
    // Four values for an InputSize of 2: the program must see the first two, 1 and 2, and send 1 +
    // 2 = 3 and 2. The 30 and 40 are large enough to show up in the sum if they were taken by
    // mistake.
    block.feed("input", BlockTest::matrix(2, 2, {1, 2, 30, 40}), 1.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 2, {3, 2}), 1.0));
    block.feed("input", BlockTest::matrix(2, 2, {3, 4, 50, 60}), 2.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 2, {7, 4}), 2.0));
    // One warning while the input stays too large.
    const std::vector<std::string> warnings = logAt(Poco::Message::PRIO_WARNING);
    // Both passes brought four values, yet one warning is expected. The ASSERT also protects the
    // access to warnings[0].
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(0u, warnings[0].rfind("[B] Input of 4 values", 0)) << warnings[0];
}

TEST_F(BlockCCodeWithoutSdkTest, WithoutTheSdkTheBlockWaits)
{
    BlockTest::TestedBlock& block = makeBlock();
    // Read before any pass, so the warning must already come from making the block, when its
    // default program cannot be parsed.
    const std::vector<std::string> warnings = logAt(Poco::Message::PRIO_WARNING);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(0u, warnings[0].rfind("[B] Cannot parse default implementation: Not found", 0))
        << warnings[0];
    block.set("InputSize", "3");
    // The same row gives 5 in the test of the sample program; here the pass must end quietly
    // without output.
    block.feed("input", BlockTest::matrix(1, 3, {1, -5, 3}), 1.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
}

TEST_F(BlockCCodeTest, AReceivedProgramWaitsForTheProjectsTrust)
{
    using Util::System::CodeTrust;
    // Has to come before the block is made, because makeBlock sets a program. The call is static
    // and names a folder, not a block, so its effect is not tied to this fixture and is undone
    // below by trust() with the same folder.
    CodeTrust::restrict("/received");
    // Not even compiled before the trust: a compile error would be refused here.
    BlockTest::TestedBlock& block = makeBlock("static int broken(\n");
    // Replaces the broken text while the block still waits, so this later program is the one that
    // must run in the end.
    block.set("ImplCode", kCounterProgram);
    for (double time : {1.0, 2.0})
    {
        block.feed("input", BlockTest::matrix(1, 1, {0}), time);
        _harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
    }
    CodeTrust::trust("/received");
    // Two passes were held back but one warning is expected, and the setter calls added none of
    // their own.
    EXPECT_EQ((std::vector<std::string>{"[B] The C code does not run: the project is not trusted"}),
              logAt(Poco::Message::PRIO_WARNING))
        << "said once";
    EXPECT_TRUE(logAt(Poco::Message::PRIO_INFORMATION).empty()) << "init never ran";

    // Neither set() nor stop() comes between trust() and this pass: the waiting program must start
    // by itself, and 100, its first value, shows that init has run now and not earlier.
    block.feed("input", BlockTest::matrix(1, 1, {0}), 3.0);
    _harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("output"), BlockTest::matrix(1, 1, {100}), 3.0));
}
