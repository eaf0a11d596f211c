// Where a pod block looks for controllers: the serial ports under the root
// that QB_SYSFS_ROOT names, or those of the system itself.
#include "Weft/Blocks/PodBlocks/ControllerSource.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "RadioFake/ControllerSysfs.h"

#include <Poco/Any.h>
#include <Poco/Environment.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

using Weft::Blocks::PodBlocks::ControllerSource;

namespace
{

// Reads the port name out of the property's Any; AnyCast throws when the value is not a
// std::string, so a property of another type fails the test.
std::string portOf(const Poco::AutoPtr<Tidelink::ControllerFactory>& factory)
{
    return Poco::AnyCast<std::string>(factory->getProperty("PortName"));
}

// A pseudo-terminal standing for a controller's port.
struct Terminal
{
    Terminal()
    {
        // openpty writes the slave's path here without being told the size, so the buffer must be
        // roomy.
        char name[256] = {};
        // On failure the path stays empty, which a test can check before it uses the terminal.
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Terminal()
    {
        ::close(slave);
        ::close(master);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

class ControllerSourceTest : public ::testing::Test
{
protected:
    // The variable belongs to the whole process. Unsetting it here also covers a test that an
    // ASSERT ended early, so later tests do not enumerate a deleted tree.
    ~ControllerSourceTest() override { ::unsetenv("QB_SYSFS_ROOT"); }
};

} // namespace

TEST_F(ControllerSourceTest, TheRootVariablePointsTheEnumerationAtAnotherTree)
{
    Terminal free;
    Terminal held;
    ASSERT_FALSE(free.path.empty());
    DeviceIOTest::FakeSysfs sysfs;
    const std::string port = RadioFake::addController(sysfs, 0, free.path);
    const std::string heldPort = RadioFake::addController(sysfs, 1, held.path);
    // Another program holds the second port.
    const int holder = ::open(heldPort.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    // An flock belongs to the open file description, so this lock conflicts with a later open of
    // the same port even within this process.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    ::setenv("QB_SYSFS_ROOT", sysfs.root().c_str(), 1);
    ControllerSource::Factories found;
    for (const auto& factory : ControllerSource::freeControllers())
        if (factory->getGeneration() == 2)
            found.push_back(factory);
    ::close(holder);
    // Both ports are in the tree, so a size of 2 would mean that the lock on the second was
    // ignored.
    ASSERT_EQ(found.size(), 1u) << "the free controller only";
    EXPECT_EQ(portOf(found.front()), port);
}
