// Block elements on a real project with the pin test plug-in loaded through
// its plug-in element, with the flows running: enabling and disabling with
// their events, values kept across them, the device rule, names in the
// engine, the factory switch, and what the block's help says.
#include "Bench/FilterElement.h"
#include "Bench/ElementEvents.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingObserver;

using Testing::failureOf;

// The project member is built before the constructor's body runs, so the flows can be started
// there. The tests get their blocks from the project and enable them themselves, which lets them
// set values beforehand and attach observers first.
class FilterElementTest : public ::testing::Test
{
protected:
    FilterElementTest() { _project.startFlows(); }

    PinTestProject _project{"FilterElementTest"};
};

TEST_F(FilterElementTest, EnableAndDisableOnceWithTheirEvents)
{
    auto block = _project.block("b");
    EventLog log;
    RecordingObserver observer("b", log, block.get());

    block->enable();
    block->enable();
    ASSERT_TRUE(block->isEnabled());
    EXPECT_TRUE(_project.main().hasFilter("b"));
    block->disable();
    block->disable();
    EXPECT_FALSE(_project.main().hasFilter("b"));

    EventLog lifecycle;
    for (const std::string& line : log)
    {
        // "Enabl" catches both Enabling and Enabled; the events of pins and properties are left
        // out. Each call was made twice and must show up once, because the second one finds
        // nothing to do.
        if (line.find("Enabl") != std::string::npos || line.find("Disabling") != std::string::npos)
            lifecycle.push_back(line);
    }
    EXPECT_EQ(lifecycle, (EventLog{"b: Enabling(b)", "b: Enabled(b)", "b: Disabling(b)"}));
}

// A command has no value to keep while the block is disabled: disabling and
// enabling again go through, and the values beside it come back.
TEST_F(FilterElementTest, ABlockWithACommandIsDisabledAndEnabledAgain)
{
    auto block = _project.block("latched", "FilterLatched");
    block->enable();
    block->getProperty("Failure").set("kept");
    EXPECT_NO_THROW(block->disable());
    EXPECT_NO_THROW(block->enable());
    EXPECT_EQ(block->getProperty("Failure").get(), "kept");
}

TEST_F(FilterElementTest, AFailedRestoreIsReportedAfterTheEnabledEvent)
{
    auto block = _project.block("b");
    // A disabled block has no engine block to check values, so 999 is taken now and refused only
    // on enabling. "x,y" is valid and shows that one bad value does not stop the others from being
    // restored.
    block->setProperty("Gain", "999");
    block->setProperty("Inputs", "x,y");
    EventLog log;
    RecordingObserver observer("b", log, block.get());

    std::string message;
    try
    {
        block->enable();
    }
    catch (const Poco::RuntimeException& e)
    {
        message = e.message();
        // Checked in the handler to prove the order: when the exception arrives, observers have
        // already been told that the block is enabled. If nothing is thrown, message stays empty
        // and the check of its start fails.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "b: Enabled(b)");
    }
    EXPECT_EQ(message.rfind("Unable to restore correctly the state of block 'Main.b'", 0), 0u)
        << message;
    EXPECT_NE(message.find("Cannot restore the value of property 'Gain'"), std::string::npos)
        << message;
    // The failure is a report, not a rollback: the block stays enabled, and the restored Inputs
    // value has given it its two pins.
    EXPECT_TRUE(block->isEnabled());
    EXPECT_EQ(block->getInputPins().size(), 2);
}

TEST_F(FilterElementTest, OneDeviceAFlow)
{
    auto first = _project.block("d1", "FilterDevice");
    // Two device elements may exist side by side. The limit concerns enabled ones, so the refusal
    // comes from enable() and not from creating the second.
    auto second = _project.block("d2", "FilterDevice");
    EXPECT_TRUE(first->isDevice());
    first->enable();
    EXPECT_TRUE(_project.flow()->containsDevice());

    EventLog log;
    RecordingObserver observer("d2", log, second.get());
    EXPECT_EQ(failureOf<Poco::Exception>([&] { second->enable(); }),
              "This filter manager already contain a device. A filter manager should only "
              "contain one device.");
    // The rule is checked before anything is announced, so observers never see an Enabling that
    // leads nowhere.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(second->isEnabled());

    first->disable();
    EXPECT_FALSE(_project.flow()->containsDevice());
    second->enable();
    EXPECT_TRUE(second->isEnabled());
}

TEST_F(FilterElementTest, APluginNotLoadedLeavesTheBlockDisabled)
{
    auto block = _project.block("b");
    _project.plugin()->unload();
    const std::string message = failureOf<Poco::IllegalStateException>([&] { block->enable(); });
    EXPECT_EQ(message.rfind("Cannot enable block 'b' because the ", 0), 0u) << message;
    EXPECT_NE(message.find(" is not loaded"), std::string::npos) << message;
    EXPECT_FALSE(block->isEnabled());
}

TEST_F(FilterElementTest, NamesInTheEngine)
{
    auto block = _project.block("b");
    auto other = _project.block("o");
    block->enable();
    other->enable();

    // Renaming an enabled block renames it in the engine too. The engine name leaves out the top
    // flow, "x", while the full name shown to users has it, "Main.x".
    block->setElementName("x");
    EXPECT_TRUE(_project.main().hasFilter("x"));
    EXPECT_FALSE(_project.main().hasFilter("b"));
    EXPECT_EQ(FilterElement::encodedNameOf(block.get()), "x");
    EXPECT_EQ(block->getFullName(), "Main.x");

    // Empty names, names in use and names with "::" are refused, and the block keeps "x". The last
    // kind matters because "::" joins the group path and the block name in the engine, as in
    // "G::H::b".
    EXPECT_THROW(block->setElementName(""), Poco::IllegalStateException);
    EXPECT_THROW(block->setElementName("g::x"), Poco::IllegalStateException);
    EXPECT_THROW(block->setElementName("o"), Poco::ExistsException);
    EXPECT_EQ(block->getElementName(), "x");

    EXPECT_EQ(FilterElement::encodedNameOf(QString("G::H"), QString("b")), "G::H::b");
    EXPECT_EQ(FilterElement::encodedNameOf(QString(), QString("b")), "b");
    // When either part is empty, the other is returned alone, without a separator.
    EXPECT_EQ(FilterElement::encodedNameOf(QString("G"), QString()), "G");
}

TEST_F(FilterElementTest, ASwitchedFactoryGetsTheElementValuesAndSettings)
{
    auto block = _project.block("b");
    block->enable();
    block->setProperty("Gain", "5");
    RealInputPinElement* in = block->getInputPin("in");
    // Set on the pin's properties and read back from the new engine pin below: type 1 must arrive
    // as last in, first out, and the size as 7.
    in->getProperty("BufferType").set("1");
    in->getProperty("BufferSize").set("7");
    FilterPluginElement* next = _project.loadPlugin("1.1.0");
    EventLog log;
    RecordingObserver observer("b", log, block.get());

    block->setFactory(next->getFactory("PinList"));

    EventLog lifecycle;
    for (const std::string& line : log)
    {
        // Keeps the events about the block itself, whose name follows the bracket.
        // "ChangeFactory(" passes the second test because "Change(" with its bracket does not
        // occur in it.
        if (line.find("(b") != std::string::npos && line.find("Change(") == std::string::npos &&
            line.find("Create(") == std::string::npos)
            lifecycle.push_back(line);
    }
    EXPECT_EQ(lifecycle, (EventLog{"b: Disabling(b)", "b: ChangeFactory(b)", "b: Enabling(b)",
                                   "b: Enabled(b)"}));
    ASSERT_TRUE(block->isEnabled());
    EXPECT_EQ(block->getInternalFilter()->properties().get("Gain").serialize(), "5");
    // The pin element must be the same object after the switch, so pointers to it and links on it
    // stay valid while the engine pin behind it is replaced.
    ASSERT_EQ(block->getInputPin("in"), in);
    std::size_t size = 0;
    bool lifo = false;
    in->getInternalPin()->getBufferProperties(size, lifo);
    EXPECT_EQ(size, 7u);
    EXPECT_TRUE(lifo);

    block->setFactory(next->getFactory("PinList"));
    FactoryElement* panels =
        _project.project()
            ->createPanelPlugin("Panels", Weft::Core::ComponentVersion("1.0.0"))
            ->createFactory("Gauge");
    const std::string refused =
        failureOf<Poco::IllegalStateException>([&] { block->setFactory(panels); });
    EXPECT_GE(refused.size(), 26u);
    // 26 is the length of the expected ending. The start of the message is not compared.
    EXPECT_EQ(refused.substr(refused.size() - 26), " should be a block factory") << refused;
    EXPECT_EQ(block->getFactory(), next->getFactory("PinList"));
    EXPECT_EQ(failureOf<Poco::NullPointerException>(
                  [&] { block->setFactory(static_cast<FactoryElement*>(nullptr)); }),
              "Invalid pointer of factory");
}

TEST_F(FilterElementTest, HelpSaysWhichPropertiesAreAsynchronous)
{
    auto block = _project.block("b");
    // The answer comes from the help of the engine block. While the block is disabled there is
    // none, so Gain is reported as not asynchronous and the running mode as unknown.
    EXPECT_FALSE(block->isAsynchronousProperty("Gain"));
    EXPECT_EQ(block->getRunningMode(), UnknownRunningMode);
    block->enable();
    EXPECT_TRUE(block->isAsynchronousProperty("Gain"));
    EXPECT_FALSE(block->isAsynchronousProperty("Inputs"));
    EXPECT_FALSE(block->isAsynchronousProperty("Outputs"));
}

TEST_F(FilterElementTest, AnEngineBlockThatCannotBeDestroyedIsNamedInTheLog)
{
    auto block = _project.block("b");
    block->enable();
    // Renamed behind the element's back: the element's name finds nothing.
    _project.main().renameFilter("b", "moved");
    // Created after the setup, so that the single warning counted below comes from disable()
    // alone.
    Testing::WarningCapture warnings;

    block->disable();

    EXPECT_FALSE(block->isEnabled());
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_NE(warnings.texts[0].find("'b'"), std::string::npos) << warnings.texts[0];
    // The disabling did not reach the engine block, which still runs under its new name, so the
    // test destroys it itself.
    _project.main().destroyFilter("moved");
}

} // namespace
} // namespace Bench
