// Pin elements on real engine blocks of a test plug-in: the buffer settings
// of input pins (defaults, what reaches the engine pin, what survives a new
// engine pin), renaming after the engine pin, validity, and the link and
// export chains that pins walk. The flows run during the engine-facing cases.
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingObserver;

struct BufferState
{
    std::size_t size;
    bool lifo;
    bool blocking;
};

BufferState engineState(const RealInputPinElement& pin)
{
    BufferState state{};
    pin.getInternalPin()->getBufferProperties(state.size, state.lifo);
    state.blocking = pin.getInternalPin()->getIsBlocking();
    return state;
}

std::string settings(const RealInputPinElement& pin)
{
    return pin.getProperty("Blocking").get() + " " + pin.getProperty("BufferSize").get() + " " +
           pin.getProperty("BufferType").get();
}

// A link that attaches by recording; it fails while told to.
class TestLink : public LinkElement
{
public:
    TestLink(const QString& name, OutputPinElement* out, InputPinElement* in, EventLog& log)
        : LinkElement(out, in, false), _name(name), _log(log)
    {
    }
    QString getElementName() const override { return _name; }
    void updateAttach(bool detach) override
    {
        if (failure)
            throw Poco::IOException(failure);
        _log.push_back(_name.toStdString() + (detach ? " detached" : " attached"));
    }

    const char* failure = nullptr;

private:
    QString _name;
    EventLog& _log;
};

class PinElementTest : public ::testing::Test
{
protected:
    PinTestProject _engine{"PinElementTest"};
};

TEST_F(PinElementTest, NewPinsBeforeTheirEnginePins)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("in");
    block->prepareEmptyOutputPin("out");
    RealInputPinElement* in = block->getInputPin("in");
    RealOutputPinElement* out = block->getOutputPin("out");

    EXPECT_EQ(in->getType(), 0x2C00u);
    EXPECT_EQ(out->getType(), 0x5400u);
    EXPECT_EQ(settings(*in), "0 1 0");
    EXPECT_FALSE(in->isBlocking());
    EXPECT_FALSE(in->isValid());
    EXPECT_FALSE(out->isValid());
    EXPECT_EQ(in->getContainer(), block.get());
    EXPECT_THROW(in->getProperty("BufferSize").set("0"), Poco::RangeException);
    EXPECT_EQ(in->getProperty("BufferSize").get(), "1");
}

TEST_F(PinElementTest, LookUpsByName)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("in");
    block->prepareEmptyOutputPin("out");

    try
    {
        block->getInputPin("In");
        FAIL() << "a name differing in case was found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message(), "The input pin 'In' doesn't exist");
    }
    try
    {
        block->getOutputPin("nope");
        FAIL() << "an unknown output was found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message().rfind("The output pin 'nope' doesn't exist from ", 0), 0u)
            << e.message();
        EXPECT_NE(e.message().find("b"), std::string::npos) << e.message();
    }
    EXPECT_TRUE(block->hasInputPin("in"));
    EXPECT_FALSE(block->hasOutputPin("in"));
}

TEST_F(PinElementTest, FirstEnginePinGivesItsSettingsTypeIncluded)
{
    auto block = _engine.block("b");
    block->enable();
    RealInputPinElement* in = block->getInputPin("in");
    // The engine's own defaults: blocking, one value, FIFO.
    EXPECT_EQ(settings(*in), "1 1 0");

    in->getInternalPin()->setBufferProperties(8, true);
    in->updateProperties();
    EXPECT_EQ(settings(*in), "1 8 1");

    // A size edit afterwards keeps the engine pin LIFO.
    in->getProperty("BufferSize").set("3");
    const BufferState state = engineState(*in);
    EXPECT_EQ(state.size, 3u);
    EXPECT_TRUE(state.lifo);
}

TEST_F(PinElementTest, SettingsReachTheEnginePinAndOutliveIt)
{
    auto block = _engine.block("b");
    block->enable();
    // A source in the other flow feeds the pin, so every change holds both flows.
    Weft::Core::Filter& source = _engine.other().createFilter(
        "source", "FilterPinList", "PinTest", "1.0.0", Weft::Core::FactoryResolver::Exact);
    auto link = [&]
    { source.getOutputPin("out").addTarget(*block->getInputPin("in")->getInternalPin()); };
    link();
    _engine.startFlows();

    RealInputPinElement* in = block->getInputPin("in");
    in->getProperty("BufferType").set("1");
    BufferState state = engineState(*in);
    EXPECT_EQ(state.size, 1u);
    EXPECT_TRUE(state.lifo);

    in->getProperty("BufferSize").set("4");
    in->getProperty("Blocking").set("0");
    state = engineState(*in);
    EXPECT_EQ(state.size, 4u);
    EXPECT_TRUE(state.lifo);
    EXPECT_FALSE(state.blocking);
    EXPECT_FALSE(in->isBlocking());

    // Kept while there is no engine pin, and handed to the next one.
    block->disable();
    EXPECT_EQ(in->getInternalPin(), nullptr);
    in->getProperty("BufferSize").set("6");
    block->enable();
    link();
    ASSERT_EQ(block->getInputPin("in"), in);
    state = engineState(*in);
    EXPECT_EQ(state.size, 6u);
    EXPECT_TRUE(state.lifo);
    EXPECT_FALSE(state.blocking);
    EXPECT_EQ(settings(*in), "0 6 1");

    _engine.other().stop();
    _engine.other().destroyFilter("source");
}

TEST_F(PinElementTest, SettingsGivenBeforeTheFirstEnginePinAreKept)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("in");
    RealInputPinElement* in = block->getInputPin("in");
    in->getProperty("BufferType").set("1");

    block->enable();
    ASSERT_EQ(block->getInputPin("in"), in);
    const BufferState state = engineState(*in);
    EXPECT_EQ(state.size, 1u);
    EXPECT_TRUE(state.lifo);
    EXPECT_FALSE(state.blocking);
}

TEST_F(PinElementTest, TakesTheEnginePinNameWithOneRenameEvent)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("x");
    RealInputPinElement* pin = block->getInputPin("x");
    EventLog log;
    RecordingObserver observer("pin", log, pin);

    block->enable();

    EXPECT_EQ(pin->getElementName(), "in");
    EXPECT_EQ(std::count(log.begin(), log.end(), "pin: Rename(in, was x)"), 1) << log.size();
    EXPECT_TRUE(pin->isValid());
}

TEST_F(PinElementTest, ValidOnlyWhileTheOwnerListsThatEnginePin)
{
    auto block = _engine.block("b");
    block->enable();
    RealInputPinElement* in = block->getInputPin("in");
    RealOutputPinElement* out = block->getOutputPin("out");
    EXPECT_TRUE(in->isValid());
    EXPECT_TRUE(out->isValid());

    // The engine block replaces its pins behind the elements' back.
    block->getInternalFilter()->properties().get("Inputs").deSerialize("other");
    block->getInternalFilter()->properties().get("Outputs").deSerialize("");
    EXPECT_FALSE(in->isValid());
    EXPECT_FALSE(out->isValid());

    block->disable();
    EXPECT_FALSE(in->isValid());
}

TEST_F(PinElementTest, UpdateAttachTriesEveryLinkAndExport)
{
    FilterGroupElement* group = _engine.flow()->createGroup("G");
    FilterElement* block = _engine.add(group, "b", "FilterPinList", false);
    block->prepareEmptyInputPin("in");
    block->prepareEmptyOutputPin("out");
    RealInputPinElement* in = block->getInputPin("in");
    RealOutputPinElement* out = block->getOutputPin("out");
    ExportInputPinElement* exportPin = group->createInputPin("exported");
    exportPin->setExportedPin(in);
    EventLog log;
    TestLink broken("broken", out, in, log);
    TestLink good("good", out, in, log);
    TestLink outer("outer", out, exportPin, log);
    broken.failure = "link refused";
    in->registerLink(&broken);
    in->registerLink(&good);
    exportPin->registerLink(&outer);

    try
    {
        in->updateAttach(false);
        FAIL() << "the broken link did not report";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(e.message().find("link refused"), std::string::npos) << e.message();
    }
    EXPECT_EQ(log, (EventLog{"good attached", "outer attached"}));

    broken.failure = nullptr;
    log.clear();
    in->updateAttach(true);
    EXPECT_EQ(log, (EventLog{"broken detached", "good detached", "outer detached"}));

    EXPECT_TRUE(in->isAttached());
    EXPECT_TRUE(in->isExported());
    EXPECT_TRUE(in->isAttachedTo(out));
    EXPECT_FALSE(in->isAttachedTo(exportPin));
    exportPin->unregisterLink(&outer);
    exportPin->setExportedPin(nullptr);
    in->unregisterLink(&broken);
    in->unregisterLink(&good);
    EXPECT_FALSE(in->isAttached());
}

TEST_F(PinElementTest, RealOutputBehindLinksAndExports)
{
    auto source = _engine.block("source");
    FilterGroupElement* group = _engine.flow()->createGroup("G");
    FilterElement* target = _engine.add(group, "target", "FilterPinList", false);
    source->prepareEmptyOutputPin("out");
    target->prepareEmptyInputPin("in");
    RealOutputPinElement* out = source->getOutputPin("out");
    RealInputPinElement* in = target->getInputPin("in");
    ExportInputPinElement* groupIn = group->createInputPin("groupIn");
    EventLog log;

    EXPECT_EQ(in->findRealAttachedPin(), nullptr);
    try
    {
        in->getLink();
        FAIL() << "an unlinked pin gave a link";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ(e.message(), "Not linked pin");
    }

    // in is exported by groupIn, which is linked to out.
    groupIn->setExportedPin(in);
    TestLink link("link", out, groupIn, log);
    EXPECT_EQ(in->findRealAttachedPin(), nullptr);
    groupIn->registerLink(&link);
    EXPECT_EQ(in->tryGetExportingLink(), groupIn->tryGetExportLink());
    EXPECT_EQ(in->findRealAttachedPin(), out);
    EXPECT_EQ(groupIn->getLink(), &link);

    groupIn->unregisterLink(&link);
}

} // namespace
} // namespace Bench
