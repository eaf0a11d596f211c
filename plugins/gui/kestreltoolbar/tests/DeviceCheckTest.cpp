// The device check: the messages that tell the user what to change, the
// block it adopts (connected first) and what adoption rebuilds; the default
// device plug-in and the one kept loaded.
#include "ToolbarWindowFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/KestrelHelper.h"

#include "Hub/BlockDeviceBase.h"

#include <Poco/Exception.h>

#include <functional>

namespace Bench
{
namespace
{

// Sets up a small project with the fixture's plug-in and block helpers, runs the tool bar's device
// check on it, and compares either a message or the state that adoption leaves behind. The helper
// refusal() turns both outcomes into one string, so a table row can expect an error text or the
// word "adopted". In each case the blocks are in place before the tool bar is asked for, because
// the check works on what the project holds at that moment.
class DeviceCheckTest : public Testing::ToolbarWindowFixture
{
public:
    // displayText() puts the exception's name before its message, so the expected strings start
    // with "Not found:" or "Illegal state:" and check the kind of error too. An exception that is
    // not from Poco passes through and fails the test.
    std::string refusal()
    {
        try
        {
            toolbar().checkDevice();
        }
        catch (const Poco::Exception& e)
        {
            return e.displayText();
        }
        return "adopted";
    }
};

TEST_F(DeviceCheckTest, EachRefusalTellsWhatToChange)
{
    struct Case
    {
        const char* what;
        // The lambdas capture nothing; they get the running test as an argument to reach its
        // block() helper.
        std::function<void(DeviceCheckTest&, FilterPluginElement*)> project;
        std::string expected;
    };
    const Case cases[] = {
        {"no block at all", [](DeviceCheckTest&, FilterPluginElement*) {},
         "Not found: Cannot find any KXTEST block from your project.\nPlease drag "
         "& drop an KXTEST device block in your project."},
        {"a device block of another type only",
         [](DeviceCheckTest& t, FilterPluginElement* p) { t.block(p, "KXTESTLITE", "Lite"); },
         "Illegal state: The device block 'Lite' is not from the plugin "
         "KXTEST-1.0.0.\nPlease drag & drop an KXTEST-1.0.0 device block in your project."},
        {"the block cannot be enabled",
         [](DeviceCheckTest& t, FilterPluginElement* p)
         { t.block(p, "KXTEST", "Off", nullptr, false); },
         "Illegal state: The device plugin 'KXTEST-1.0.0' cannot be "
         "loaded.\nPlease select another compatible device plugin version for your project."},
        {"a usable block",
         [](DeviceCheckTest& t, FilterPluginElement* p) { t.block(p, "KXTEST", "KXTEST"); },
         "adopted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dropToolbar();
        for (FilterManagerElement* existing : _project->getFilterManagers())
            _project->removeFilterManager(existing);
        // The first row creates the plug-in and later rows reuse it. Another kxtest() call would
        // add a plug-in to the project in each round.
        FilterPluginElement* plugin = _project->getFilterPlugins().isEmpty()
                                          ? kxtest()
                                          : _project->getFilterPlugins().first();
        plugin->load();
        c.project(*this, plugin);
        EXPECT_EQ(c.expected, refusal());
        // A refused project gives null here instead of an exception: both sides are false for the
        // first three rows and true for the last.
        EXPECT_EQ(c.expected == "adopted", toolbar().tryGetDeviceElement() != nullptr);
    }
}

TEST_F(DeviceCheckTest, ADeviceBuiltForAnotherToolbarIsRefused)
{
    FilterPluginElement* plugin = kxtest("0.9.0");
    // The block type is the right one, so only the version 0.9.0 can cause the refusal.
    block(plugin, "KXTEST", "Old device");
    EXPECT_EQ("Illegal state: The device block 'Old device' with plugin version 0.9.0 is not "
              "compatible with this version of Device toolbar.\nPlease select another compatible "
              "device plugin version for your project.",
              refusal());
}

TEST_F(DeviceCheckTest, AdoptionTakesTheConnectedBlockAndRebuildsWhatHangsOnIt)
{
    FilterPluginElement* plugin = kxtest();
    FilterElement* first = block(plugin, "KXTEST", "First");
    // Created after "First" and in another flow, so getting this block back below shows that the
    // connected flag outweighs the order.
    FilterElement* second = block(plugin, "KXTEST", "Second", flow("Other"));
    auto* device = static_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(second));
    _kit.writeImage("default.bin");
    device->getFirmwareImagePathProperty().set(_kit.getSdkDir() + "bin/default.bin");
    device->getConnectedProperty().set(true);
    KestrelToolbar& bar = toolbar();
    EXPECT_EQ(plugin, bar.getDevicePlugin());
    EXPECT_EQ(second, bar.getDeviceElement());
    BuildConfiguration* configuration = bar.getBuildConfiguration();
    ASSERT_NE(nullptr, configuration);
    ASSERT_NE(nullptr, bar.getBuildEnvironment());
    // The block took the (empty) port: the port and SDK buttons are offered.
    EXPECT_TRUE(button("SerialPort").isEnabled());
    EXPECT_TRUE(button("SdkSelector").isEnabled());

    // Adopted: a second check re-reads nothing, even with another block added.
    device->getConnectedProperty().set(false);
    EXPECT_EQ(second, bar.getDeviceElement());
    // The same pointer as before the flag was cleared: a block that stays adopted keeps its build
    // configuration.
    EXPECT_EQ(configuration, bar.getBuildConfiguration());

    // Dropped with the block: the next check searches again.
    flow("Other")->removeFilter(second);
    EXPECT_EQ(first, bar.getDeviceElement());
    // getSdkDir() ends with a slash and the variable does not, so the last character is cut off
    // before comparing.
    EXPECT_EQ(_kit.getSdkDir().substr(0, _kit.getSdkDir().size() - 1),
              variable("VLTN_CURRENT_SDK_PATH"));
}

} // namespace
} // namespace Bench
