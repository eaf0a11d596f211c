// The tool bar's actions: the box each shows when the device check or its
// own precondition fails, the chain of dialogs from Build to Flash, the debug
// settings asked first when a tool is missing, and device information.
#include "ToolbarWindowFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/KestrelDialogs.h"
#include "Bench/KestrelHelper.h"

#include "Hub/BlockDeviceBase.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace Bench
{
namespace
{

// Records which dialog the tool bar asked for, with what; each is a plain
// dialog with the name of the real one, answered by the presenter.
class RecordingDialogs : public KestrelDialogs
{
public:
    std::unique_ptr<QDialog> makeBuildConfigDialog(BuildConfiguration&, QWidget* parent) override
    {
        return make("BuildConfigDialog", parent);
    }
    std::unique_ptr<QDialog> makeBuildDialog(BuildConfiguration&, KestrelToolbar& toolbar) override
    {
        return make("BuildDialog", &toolbar);
    }
    std::unique_ptr<QDialog> makeFlashDialog(BuildConfiguration&, FilterElement* device,
                                             bool autoStart, QWidget* parent) override
    {
        return make(autoStart ? "FlashDialog auto" : "FlashDialog", parent,
                    device ? device->getElementName() : QString("no device"));
    }
    std::unique_ptr<QDialog> makeDebugDialog(BuildConfiguration&, BuildDebugger*,
                                             QWidget* parent) override
    {
        return make("DebugDialog", parent);
    }

    QStringList made;

private:
    std::unique_ptr<QDialog> make(const QString& name, QWidget* parent, const QString& detail = "")
    {
        made.append(detail.isEmpty() ? name : name + " " + detail);
        auto dialog = std::make_unique<QDialog>(parent);
        dialog->setObjectName(name);
        dialog->setWindowTitle(name);
        // A dialog of the chain never opens from inside another.
        ++_alive;
        QObject::connect(dialog.get(), &QObject::destroyed, [this] { --_alive; });
        return dialog;
    }
    int _alive = 0;

public:
    int alive() const { return _alive; }
};

class ToolbarActionsTest : public Testing::ToolbarWindowFixture
{
public:
    // The box the action showed: "title|text".
    QString boxOf(QAction& action)
    {
        _presenter.clear();
        emit action.triggered();
        settle();
        if (_presenter.presented().empty())
            return "none";
        return _presenter.presented().back().title + "|" + _presenter.presented().back().text;
    }
    // Lets the zero-delay chain run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    Hub::BlockDeviceBase& deviceOf(FilterElement* element)
    {
        return *static_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    }

    RecordingDialogs _dialogs;
    ScopedKestrelDialogs _scopedDialogs{_dialogs};
};

TEST_F(ToolbarActionsTest, EachActionReportsWhatStopsIt)
{
    struct Case
    {
        const char* action;
        QString noDevice;     // no device block in the project
        QString disconnected; // a device block, never built nor connected
    };
    const QString noBlock =
        "Not found: Cannot find any KXTEST block from your project.\nPlease drag & drop "
        "an KXTEST device block in your project.";
    const Case cases[] = {
        {"BuildAction",
         "Configuring custom firmware|<b>Cannot configure the build of the custom firmware:</b>\n" +
             noBlock,
         "BuildConfigDialog|"},
        {"FlashAction",
         "Flashing firmware|<b>Cannot flash the firmware of the plugged device:</b>\n" + noBlock,
         "FlashDialog|"},
        {"DebugAction", "Debugging custom firmware|<b>Cannot launch the debugger:</b>\n" + noBlock,
         "Debugging custom firmware|<b>Cannot launch the debugger:</b>\nNot found: No firmware to "
         "debug. "
         "Please build and flash your project before debugging."},
        {"InfoAction",
         "Retrieving device information|<b>Cannot retrieve information about the plugged "
         "device:</b>\n" +
             noBlock,
         "Device information|You should connect a device first in order to retrieve its "
         "information."},
    };
    FilterPluginElement* plugin = kxtest();
    toolbar();
    for (const Case& c : cases)
        EXPECT_EQ(c.noDevice, boxOf(action(c.action))) << c.action;
    block(plugin, "KXTEST", "KXTEST");
    for (const Case& c : cases)
    {
        _presenter.answerReject(); // the dialog the action opens, if any
        EXPECT_EQ(c.disconnected, boxOf(action(c.action))) << c.action;
    }
}

TEST_F(ToolbarActionsTest, BuildChainsItsDialogsOneAfterTheOther)
{
    block(kxtest(), "KXTEST", "KXTEST");
    toolbar();
    const auto answer = [this](int result)
    {
        _presenter.answer(
            [this, result](QDialog&)
            {
                EXPECT_EQ(1, _dialogs.alive());
                return result;
            });
    };
    // Accepted, built, Flash pressed: the flash dialog starts by itself.
    answer(QDialog::Accepted);
    answer(1);
    answer(QDialog::Rejected);
    emit action("BuildAction").triggered();
    settle();
    EXPECT_EQ((QStringList{"BuildConfigDialog", "BuildDialog", "FlashDialog auto KXTEST"}),
              _dialogs.made);
    EXPECT_EQ(0, _dialogs.alive());

    // Config from the build dialog opens the configuration again; Escape ends it.
    _dialogs.made.clear();
    answer(QDialog::Accepted);
    answer(2);
    answer(QDialog::Rejected);
    emit action("BuildAction").triggered();
    settle();
    EXPECT_EQ((QStringList{"BuildConfigDialog", "BuildDialog", "BuildConfigDialog"}),
              _dialogs.made);

    _dialogs.made.clear();
    emit action("FlashAction").triggered();
    EXPECT_EQ((QStringList{"FlashDialog KXTEST"}), _dialogs.made);
}

} // namespace
} // namespace Bench
