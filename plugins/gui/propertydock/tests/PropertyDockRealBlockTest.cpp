// The property dock on real blocks: the UDP receiver, whose bag holds one
// property of each class a block has: ranges, a saved switch, a switch that
// is not saved ("open"), a read-only text and a command. Each is set from its
// editor like any other, and "open" really opens and closes the socket. And
// the Butterworth filter, whose whole and real ranges refuse a number typed
// outside them.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

#include <functional>

namespace Bench
{
namespace
{

using Testing::shown;

// Whether a UDP port of this host is taken: a socket without address reuse
// cannot bind it then.
bool udpPortTaken(int port)
{
    try
    {
        Poco::Net::DatagramSocket probe(Poco::Net::SocketAddress::IPv4);
        probe.bind(Poco::Net::SocketAddress("0.0.0.0", static_cast<Poco::UInt16>(port)), false,
                   false);
        return false;
    }
    catch (const Poco::Net::NetException&)
    {
        return true;
    }
}

int freeUdpPortForDock()
{
    Poco::Net::DatagramSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

// A block of a plug-in of the build, made in the flow and shown in the dock.
class RealBlockFixture : public Testing::PropertyDockFixture
{
protected:
    FilterElement* show(const char* plugin, const char* version, const char* type, const char* name)
    {
        FilterPluginElement* blocks = loadBuiltPlugin(plugin, version);
        FilterElement* made = flow->createFilter(
            name, blocks->getFactory(FilterFactoryElement::filterRefToName(type)));
        made->enable();
        window.notifySelectionChanged(made, true);
        undoCount = stack.count();
        return made;
    }
};

class PropertyDockRealBlockTest : public RealBlockFixture
{
protected:
    PropertyDockRealBlockTest() : receiver(show("IoNet", "0.3.0", "FilterUDPReceiver", "Receiver"))
    {
    }

    std::string text(const char* name) const { return receiver->getProperty(name).get(); }

    FilterElement* receiver;
};

TEST_F(PropertyDockRealBlockTest, EveryPropertyClassIsSetFromItsEditor)
{
    const std::string port = std::to_string(freeUdpPortForDock());
    auto click = [](QWidget* e) { e->findChild<QCheckBox*>()->click(); };
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> edit;
        std::string after; // empty: a command, which has no text
        bool undoStep;     // saved properties only
        bool bound;        // the socket holds the port afterwards
    } edits[] = {
        {"port", [&port](QWidget* e) { e->findChild<QSpinBox*>()->setValue(std::stoi(port)); },
         port, true, false},
        {"timeout", [](QWidget* e) { e->findChild<QSpinBox*>()->setValue(250); }, "250", true,
         false},
        // Not saved: set like the others, without an undo step.
        {"open", click, "1", false, true},
        {"refreshIp", [](QWidget* e) { e->findChild<QPushButton*>()->click(); }, "", false, true},
        {"open", click, "0", false, false},
        // Saved; switching it on opens at once.
        {"autoOpen", click, "1", true, true},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.name);
        QWidget* row = editor(e.name);
        ASSERT_NE(row, nullptr);
        const int steps = stack.count();

        e.edit(row);

        ASSERT_TRUE(presenter.presented().empty())
            << presenter.presented().front().text.toStdString();
        if (!e.after.empty())
        {
            EXPECT_EQ(text(e.name), e.after);
            EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(e.after));
        }
        EXPECT_EQ(stack.count(), steps + (e.undoStep ? 1 : 0));
        EXPECT_EQ(udpPortTaken(std::stoi(port)), e.bound);
    }
    EXPECT_EQ(text("open"), "1");
    // The read-only address is shown, never edited.
    ASSERT_NE(editor("currentIp"), nullptr);
    EXPECT_TRUE(editor("currentIp")->findChild<QLineEdit*>()->isReadOnly());
}

class PropertyDockRangeTest : public RealBlockFixture
{
protected:
    FilterElement* filter = show("SignalProcessing", "1.3.3", "FilterButterworthFilter", "LowPass");
};

// Typed and Return: the box names the range, and the value and the editor
// stay as they were; a number within the range is taken as typed.
TEST_F(PropertyDockRangeTest, ANumberOutsideTheRangeIsRefusedInABoxNamingIt)
{
    const struct
    {
        const char* name;
        const char* typed;
        const char* range; // empty: taken
    } edits[] = {
        {"order", "99", "99 does not fit in [1;10]"},
        {"order", "0", "0 does not fit in [1;10]"},
        {"cutoffFrequency", "5", "5 does not fit in [0;1]"},
        {"cutoffFrequency", "-0.5", "-0.5 does not fit in [0;1]"},
        {"order", "7", ""},
        {"cutoffFrequency", "0.25", ""},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(std::string(e.name) + " <- " + e.typed);
        presenter.clear();
        const std::string before = filter->getProperty(e.name).get();
        const int steps = stack.count();

        Testing::type(editor(e.name), e.typed);

        const std::string after = *e.range ? before : e.typed;
        EXPECT_EQ(filter->getProperty(e.name).get(), after);
        EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(after));
        if (!*e.range)
        {
            EXPECT_TRUE(presenter.presented().empty());
            EXPECT_EQ(stack.count(), steps + 1);
            continue;
        }
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Property error");
        EXPECT_TRUE(presenter.presented()[0].text.contains(e.range))
            << presenter.presented()[0].text.toStdString();
        EXPECT_EQ(stack.count(), steps);
    }
    dock->resize(360, 300);
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(dock->grab().save(SCREENSHOT_FOLDER "/property-dock-ranges.png"));
}

} // namespace
} // namespace Bench
