// Connecting the test device on the flash thread: success, the plug-in's
// failure text without the exception's name, and a second start that
// waits for the first run.
#include "KestrelBuildFixture.h"

#include "Bench/FlashThread.h"
#include "Hub/BlockDeviceBase.h"
#include "Weft/Core/ValueProperty.h"

#include <QSignalSpy>

namespace Bench
{
namespace Testing
{

class FlashThreadTest : public KxTestFixture
{
protected:
    Hub::BlockDeviceBase& flashedDevice()
    {
        return dynamic_cast<Hub::BlockDeviceBase&>(KxTestProject::engine(device(_kx.main())));
    }
};

TEST_F(FlashThreadTest, ConnectingReportsTheOutcome)
{
    struct Case
    {
        const char* behaviour;
        bool succeeded;
        QString reason;
    };
    const Case cases[] = {
        {"ok", true, ""},
        {"fail:Firmware image 'x.bin' does not exist. You need to build and flash your firmware "
         "image.",
         false,
         "Firmware image 'x.bin' does not exist. You need to build and flash your firmware "
         "image."},
    };
    Hub::BlockDeviceBase& device = flashedDevice();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.behaviour);
        KxTestProject::setConnectBehaviour(c.behaviour);
        device.getConnectedProperty().set(false);
        FlashThread thread(device);
        QSignalSpy finished(&thread, &FlashThread::taskFinished);
        QSignalSpy failed(&thread, &FlashThread::taskFailed);
        thread.startFlash();
        ASSERT_TRUE(thread.wait(10000));
        EXPECT_EQ(c.succeeded, thread.hasSucceeded());
        EXPECT_EQ(c.succeeded, device.getConnectedProperty().get());
        EXPECT_EQ(c.succeeded ? 1 : 0, finished.count());
        ASSERT_EQ(c.succeeded ? 0 : 1, failed.count());
        if (!c.succeeded)
        {
            EXPECT_EQ(c.reason, failed.at(0).at(0).toString());
        }
    }
}

TEST_F(FlashThreadTest, SecondStartWaitsForTheRunningOne)
{
    KxTestProject::setConnectBehaviour("sleep:200");
    Hub::BlockDeviceBase& device = flashedDevice();
    FlashThread thread(device);
    QSignalSpy finished(&thread, &FlashThread::taskFinished);
    thread.startFlash();
    thread.startFlash();
    ASSERT_TRUE(thread.wait(10000));
    // Both ran to their end: the second found the device connected.
    EXPECT_EQ(2, finished.count());
    EXPECT_TRUE(thread.hasSucceeded());
}

} // namespace Testing
} // namespace Bench
