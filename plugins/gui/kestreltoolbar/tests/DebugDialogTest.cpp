// The debug dialog on the KXTEST device with the SDK's own IDE commands
// played by stand-ins: it closes itself with the request's outcome, ignores
// Escape meanwhile, and a request that outlives a closed dialog ends on
// its own copies once the configuration is gone.
#include "KestrelDialogFixture.h"

#include "Bench/BuildDebugger.h"
#include "Bench/DebugDialog.h"
#include "Bench/DebugThread.h"
#include "Bench/Testing/StandInTool.h"

#include <QPointer>
#include <QTest>

namespace Bench
{
namespace
{

class DebugDialogTest : public Testing::KestrelDialogFixture
{
public:
    DebugDialogTest()
    {
        _configure = _kit.getToolsDir() + "ide-cfg";
        _start = _kit.getToolsDir() + "ide-run";
        _kit.writeSdkProperties("sdk.command.ide-cfg.path = " + _configure +
                                "\nsdk.command.ide-run.path = " + _start +
                                "\nsdk.command.ide-run.arg.1 = ${_PROJECT_SOURCE_DIR_}\n");
        Testing::StandInTool().write(_start);
    }
    ~DebugDialogTest() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !DebugThread::isIdeRunning(); }, 10000));
    }

    std::unique_ptr<DebugDialog> open()
    {
        return std::make_unique<DebugDialog>(&configuration(), &_debugger, nullptr);
    }
    bool waitForStart() const
    {
        // Its record is whole once it has ended.
        return QTest::qWaitFor(
            [&]
            { return !Testing::readStandInCalls(_start).empty() && !DebugThread::isIdeRunning(); },
            10000);
    }

    std::string _configure;
    std::string _start;
    BuildDebugger _debugger;
};

TEST_F(DebugDialogTest, ClosesWithTheOutcome)
{
    Testing::StandInTool().write(_configure);
    auto dialog = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->result() == QDialog::Accepted; }, 10000));
    EXPECT_TRUE(_presenter.presented().empty());
    EXPECT_TRUE(waitForStart());

    Testing::StandInTool failing;
    failing.exitCode = 3;
    failing.write(_configure);
    dialog = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_presenter.presented().empty(); }, 10000));
    const Testing::PresentedDialog& box = _presenter.presented()[0];
    EXPECT_EQ("Debugging error", box.title);
    EXPECT_EQ("Runtime exception: Error while configuring IDE.", box.text);
    EXPECT_EQ(Qt::PlainText, box.textFormat);
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_EQ(1u, Testing::readStandInCalls(_start).size());
}

TEST_F(DebugDialogTest, ClosedDialogLeavesTheRequestToEndOnItsCopies)
{
    Testing::StandInTool slow;
    slow.end = Testing::StandInTool::End::Sleep;
    slow.sleepSeconds = 2;
    slow.write(_configure);
    const std::string buildDir = configuration().getBuildDirPath();
    auto dialog = open();
    dialog->show();
    QPointer<DebugThread> thread(dialog->getDebugThread());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Testing::readStandInCalls(_configure).empty(); }, 10000));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    // The window's close button still closes; the caller then frees all.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    ASSERT_FALSE(thread.isNull());
    _configuration.reset();
    _environment.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, 15000));
    ASSERT_TRUE(waitForStart());
    EXPECT_EQ(std::vector<std::string>{buildDir}, Testing::readStandInCalls(_start)[0].arguments);
}

} // namespace
} // namespace Bench
