// The device selection on its own, with a listener that records what it is
// told: an adoption the listener cannot follow is undone, and the next check
// adopts again.
#include "ToolbarWindowFixture.h"

#include "Bench/DeviceSelection.h"
#include "Bench/SdkChoice.h"

#include <Poco/Exception.h>

#include <QToolBar>

namespace Bench
{
namespace
{

// Puts a DeviceSelection and its SdkChoice on a plain tool bar and records each listener call as a
// line of text, in order. The test leads one block through a failed adoption, a retry, a repeated
// check and the removal of the plug-in. It empties the record with take() after each step, so a
// comparison sees just the calls made since the last one.
class RecordingListener : public DeviceSelection::Listener
{
public:
    void devicePluginChanged(FilterPluginElement* plugin) override
    {
        _calls.append(QString("plugin ") + (plugin ? plugin->getElementName() : "none"));
    }
    void deviceBlockAdopted(FilterElement* block) override
    {
        _calls.append("adopted " + block->getElementName());
        // Thrown after the call is recorded, so the record shows the attempt as well as the undo
        // that follows.
        if (_refuse)
            throw Poco::IllegalStateException("cannot follow");
    }
    void deviceBlockChecked(FilterElement* block) override
    {
        _calls.append("checked " + block->getElementName());
    }
    void deviceBlockReset() override { _calls.append("reset"); }
    void deviceMigrated(FilterElement* block, bool otherChip) override
    {
        _calls.append("migrated " + block->getElementName() + (otherChip ? " other" : ""));
    }

    QStringList take()
    {
        QStringList calls = _calls;
        _calls.clear();
        return calls;
    }

    bool _refuse = false;

private:
    QStringList _calls;
};

class DeviceSelectionTest : public Testing::ToolbarWindowFixture
{
public:
    // The SdkChoice comes first because the DeviceSelection takes a reference to it. The buttons
    // and menus are children of _bar, which deletes them.
    DeviceSelectionTest()
    {
        auto* sdkButton = new QToolButton(&_bar);
        QAction* sdkPlace = _bar.addWidget(sdkButton);
        _sdk = new SdkChoice(sdkButton, new QMenu(&_bar), sdkPlace, _bar.addSeparator(), &_bar);
        _devices =
            new DeviceSelection(new QToolButton(&_bar), new QMenu(&_bar), *_sdk, _listener, &_bar);
    }

    QToolBar _bar;
    RecordingListener _listener;
    SdkChoice* _sdk = nullptr;
    DeviceSelection* _devices = nullptr;
};

TEST_F(DeviceSelectionTest, AnAdoptionTheListenerCannotFollowIsUndoneAndTriedAgain)
{
    FilterPluginElement* plugin = kxtest();
    FilterElement* device = block(plugin, "KXTEST", "Device");
    _devices->rebuildDeviceTypeMenu();
    _devices->setDevicePlugin(_devices->getDefaultDevicePlugin());
    // Setting the plug-in adopts no block by itself: the record holds the plug-in change alone.
    EXPECT_EQ(QStringList{"plugin KXTEST"}, _listener.take());

    _listener._refuse = true;
    // Caught by hand so that the message can be compared: the listener's own exception must reach
    // the caller. ADD_FAILURE() does not end the test, so the state checks below still run.
    try
    {
        _devices->checkDevice();
        ADD_FAILURE() << "adopted";
    }
    catch (const Poco::IllegalStateException& e)
    {
        EXPECT_EQ("cannot follow", e.message());
    }
    EXPECT_EQ(nullptr, _devices->getDeviceBlock());
    // The "reset" after the failed "adopted" lets the listener drop whatever it had set up for the
    // block.
    EXPECT_EQ((QStringList{"adopted Device", "reset"}), _listener.take());
    EXPECT_EQ(nullptr, _devices->tryGetDeviceBlock());
    // The try above attempted the adoption again and was refused, so its calls are thrown away
    // before the next step.
    _listener.take();

    _listener._refuse = false;
    // Neither the plug-in nor the block was touched in between, so an earlier failure does not
    // stop a later adoption.
    EXPECT_EQ(device, _devices->tryGetDeviceBlock());
    EXPECT_EQ(QStringList{"adopted Device"}, _listener.take());
    _devices->checkDevice();
    // An adopted block is only checked again; a second "adopted" would make the listener rebuild
    // for nothing.
    EXPECT_EQ(QStringList{"checked Device"}, _listener.take());

    _devices->setDevicePlugin(nullptr);
    EXPECT_EQ(nullptr, _devices->getDeviceBlock());
    // The block is let go before the plug-in change is told, so the listener never holds a block
    // while it hears that there is no plug-in.
    EXPECT_EQ((QStringList{"reset", "plugin none"}), _listener.take());
}

} // namespace
} // namespace Bench
