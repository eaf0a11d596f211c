// The main() of every GUI test program: one QApplication for the whole
// program, settings and standard paths kept away from the user's own, and a
// watchdog that ends a test which hangs (a modal loop, a lost signal) with a
// message naming it instead of waiting for ctest's timeout.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{

// Below ctest's timeout for a test program, so that the watchdog speaks
// first: ctest passes "--qb-watchdog=<s>", its own limit less a margin; run
// by hand, 60 s.
std::chrono::seconds WatchdogLimit(60);

void readWatchdogLimit(int argc, char** argv)
{
    const std::string option = "--qb-watchdog=";
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.compare(0, option.size(), option) == 0)
        {
            const long seconds = std::strtol(argument.c_str() + option.size(), nullptr, 10);
            if (seconds > 0)
                WatchdogLimit = std::chrono::seconds(seconds);
        }
    }
}

class TestWatchdog : public ::testing::EmptyTestEventListener
{
public:
    TestWatchdog() : _thread([this] { watch(); }) {}

    ~TestWatchdog() override
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _done = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _test = std::string(info.test_suite_name()) + "." + info.name();
        _deadline = std::chrono::steady_clock::now() + WatchdogLimit;
        _armed = true;
        _wake.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _armed = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_done)
        {
            if (!_armed)
            {
                _wake.wait(lock);
                continue;
            }
            const auto deadline = _deadline;
            if (_wake.wait_until(lock, deadline) == std::cv_status::timeout && _armed &&
                _deadline == deadline)
            {
                std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", _test.c_str(),
                             static_cast<long long>(WatchdogLimit.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::mutex _mutex; // guards every member below
    std::condition_variable _wake;
    std::string _test;
    std::chrono::steady_clock::time_point _deadline;
    bool _armed = false;
    bool _done = false;
    std::thread _thread;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    readWatchdogLimit(argc, argv);
    // Listing the tests (ctest's discovery at build time) needs no GUI.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    // The listener list owns the watchdog.
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog);
    return RUN_ALL_TESTS();
}
