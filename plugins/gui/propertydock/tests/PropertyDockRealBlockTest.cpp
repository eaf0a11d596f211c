// The property dock on a real block, the UDP receiver, whose bag holds one
// property of each class a block has: ranges, a saved switch, a switch that
// is not saved ("open"), a read-only text and a command. Each is set from its
// editor like any other, and "open" really opens and closes the socket.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/Common.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>
#include <QCheckBox>
#include <QCoreApplication>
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

class PropertyDockRealBlockTest : public Testing::PropertyDockFixture
{
protected:
    PropertyDockRealBlockTest()
    {
        FilterPluginElement* network =
            project->createFilterPlugin("IoNet", Weft::Core::ComponentVersion("0.3.0"));
        network->setPath(QCoreApplication::applicationDirPath() + "/" +
                         Common::LibraryFilterPluginPrefix + "IoNet-0.3.0" +
                         Common::LibraryPluginPostfix);
        network->load();
        receiver = flow->createFilter(
            "Receiver",
            network->getFactory(FilterFactoryElement::filterRefToName("FilterUDPReceiver")));
        receiver->enable();
        window.notifySelectionChanged(receiver, true);
        undoCount = stack.count();
    }

    std::string text(const char* name) const { return receiver->getProperty(name).get(); }

    FilterElement* receiver = nullptr;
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

} // namespace
} // namespace Bench
