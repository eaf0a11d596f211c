// Flow elements on a real engine flow: property defaults, colour
// normalisation, start, stop and step, device flows, renaming and adoption.
// Settings live in a temporary store.
#include "Bench/FilterManagerElement.h"
#include "Bench/ElementEvents.h"
#include "Bench/PropertyElement.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::RecordingObserver;

// Counts the passes of its flow.
class CountingFilter : public Weft::Core::Filter
{
public:
    // The count is atomic, so reading it from the test stays well defined even if a started flow
    // calls processData on another thread.
    CountingFilter() : Filter("counter", true) {}
    const char* getType() const override { return "Counter"; }
    void processData() override { ++passes; }

    std::atomic<int> passes{0};
};

class FilterManagerElementTest : public ::testing::Test
{
protected:
    // The names, the format and the path must be set before Settings is created, or it would open
    // the user's real store instead of the temporary folder.
    FilterManagerElementTest()
    {
        QCoreApplication::setOrganizationName("QuillbenchTest");
        QCoreApplication::setApplicationName("FilterManagerElementTest");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _folder.path());
        _settings = std::make_unique<Settings>();
        _settings->set_weft_filterManagerMinPeriod(25);
    }

    ~FilterManagerElementTest() override
    {
        // The counter is a member of the fixture and not owned by the flow, so it is taken out
        // before the flow goes. A test that never called flow() has nothing to take out.
        if (_flow)
            _flow->getInternalManager()->extractFilter(_counter);
        // Members are destroyed in reverse order, which would drop _settings before _flow.
        // Resetting here lets the flow element end while the settings and the engine still exist.
        _flow.reset();
    }

    // Meant to be called once per test: a second call would replace the flow while _counter is
    // still injected in the first one.
    FilterManagerElement& flow(const QString& name = "Main")
    {
        _flow = std::make_unique<FilterManagerElement>(name);
        _flow->getInternalManager()->injectFilter(_counter);
        return *_flow;
    }

    Weft::Core::FlowManager _engine;
    CountingFilter _counter;
    std::unique_ptr<FilterManagerElement> _flow;

private:
    QTemporaryDir _folder;
    std::unique_ptr<Settings> _settings;
};

TEST_F(FilterManagerElementTest, NewFlowDefaults)
{
    FilterManagerElement& main = flow();

    EXPECT_EQ(main.getType(), 0x1000002u);
    EXPECT_EQ(main.getProperty("Color").get(), "#ffffff");
    // The 25 comes from the setting made in the fixture's constructor, and the check on the engine
    // flow below shows that it is passed on.
    EXPECT_EQ(main.getProperty("MinPeriod").get(), "25");
    EXPECT_EQ(main.getProperty("Started").get(), "0");
    EXPECT_TRUE(main.getProperty("Color").isSerializable());
    EXPECT_TRUE(main.getProperty("MinPeriod").isSerializable());
    // Started describes a momentary state, so it is kept out of what is saved, unlike the colour
    // and the period.
    EXPECT_FALSE(main.getProperty("Started").isSerializable());
    QStringList names;
    for (PropertyElement* property : main.getProperties())
        names.append(property->getElementName());
    EXPECT_EQ(names, (QStringList{"Color", "MinPeriod", "Started", "StepByStep"}));
    EXPECT_EQ(main.getInternalManager()->getMinPeriod(), 25u);
    EXPECT_EQ(&_engine.getFilterManager("Main"), main.getInternalManager());
}

TEST_F(FilterManagerElementTest, ColourNormalisation)
{
    // Dark or strong colours are lightened and light ones are kept: black becomes #828282, and red
    // keeps its full channel while the other two rise from 0 to 0x55. The third case has an alpha
    // of 128, which is dropped.
    FilterManagerElement& main = flow();
    const std::pair<QColor, const char*> cases[] = {
        {QColor(Qt::black), "#828282"},          {QColor(255, 0, 0), "#ff5555"},
        {QColor(130, 130, 130, 128), "#828282"}, {QColor(Qt::white), "#ffffff"},
        {QColor(0x6d, 0x9e, 0xd5), "#6d9ed5"},
    };
    for (const auto& c : cases)
    {
        main.setProperty("Color", c.first.name(QColor::HexArgb).toStdString());
        EXPECT_EQ(main.getProperty("Color").get(), c.second) << c.second;
    }
}

TEST_F(FilterManagerElementTest, StepRunsOnePassOnlyWhileStopped)
{
    FilterManagerElement& main = flow();

    // Setting this property acts as a trigger. The pass is over when set() returns, so the count
    // can be read at once.
    main.getProperty("StepByStep").getInternal()->set();
    EXPECT_EQ(_counter.passes, 1);

    main.start();
    EXPECT_TRUE(main.isStarted());
    EXPECT_TRUE(main.getInternalManager()->isStarted());
    main.stop();
    EXPECT_FALSE(main.getInternalManager()->isStarted());
    // How many passes the free run made depends on timing, so the next step is measured against
    // this value, read after the stop.
    const int afterRun = _counter.passes;

    main.getProperty("StepByStep").getInternal()->set();
    EXPECT_EQ(_counter.passes, afterRun + 1);
}

// A step of a flow whose input waits for another flow that never runs: the
// step must not wait for it.
TEST_F(FilterManagerElementTest, StepDoesNotWaitForAnotherFlow)
{
    struct Producer : Weft::Core::Filter
    {
        Producer() : Filter("producer", true) {}
        const char* getType() const override { return "Producer"; }
        void processData() override {}
        Weft::Core::OutputPin<double> out{"out", this};
    } producer;
    // The consumer drains its input in a loop, which is where a blocking pin would wait for the
    // producer.
    struct Consumer : Weft::Core::Filter
    {
        Consumer() : Filter("consumer", true) {}
        const char* getType() const override { return "Consumer"; }
        void processData() override
        {
            while (in.updateData())
                in.data(true);
            ++passes;
        }
        Weft::Core::InputPin<double> in{"in", this};
        int passes = 0;
    } consumer;

    FilterManagerElement& main = flow();
    Weft::Core::FilterManager& other = _engine.createFilterManager("Other");
    other.injectFilter(producer);
    main.getInternalManager()->injectFilter(consumer);
    producer.out.addTarget(consumer.in);
    // Without a blocking input the test would pass without proving anything.
    ASSERT_TRUE(consumer.in.getIsBlocking());

    // The other flow is never started, so a step that waited for its data would not return from
    // this call.
    main.getProperty("StepByStep").getInternal()->set();
    EXPECT_EQ(consumer.passes, 1);

    // Producer and consumer are locals that end before the flows do. The link is cut and both are
    // extracted first, so that no flow keeps a pointer to them.
    producer.out.removeTarget(consumer.in, false);
    main.getInternalManager()->extractFilter(consumer);
    other.extractFilter(producer);
}

TEST_F(FilterManagerElementTest, DeviceFlowIsNotPaced)
{
    FilterManagerElement& main = flow();
    // The flag alone leaves the engine's period as it is; the period drops to 0 when the flow
    // starts.
    main.setContainDevice(true);
    EXPECT_EQ(main.getInternalManager()->getMinPeriod(), 25u);

    main.start();
    EXPECT_EQ(main.getInternalManager()->getMinPeriod(), 0u);
    main.stop();

    main.setContainDevice(false);
    main.setProperty("MinPeriod", "40");
    EXPECT_EQ(main.getInternalManager()->getMinPeriod(), 40u);
    // A refused value must not reach the engine, which keeps the 40 set before.
    EXPECT_THROW(main.setProperty("MinPeriod", "1001"), Poco::RangeException);
    EXPECT_EQ(main.getInternalManager()->getMinPeriod(), 40u);
}

TEST_F(FilterManagerElementTest, RenameGoesThroughTheEngine)
{
    FilterManagerElement& main = flow();
    _engine.createFilterManager("Other");
    EventLog log;
    RecordingObserver observer("flow", log, &main);

    main.setElementName("Main");
    EXPECT_TRUE(log.empty());

    try
    {
        main.setElementName("Other");
        ADD_FAILURE() << "duplicate accepted";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "Already existing flow 'Other'");
    }
    EXPECT_THROW(main.setElementName(""), Poco::IllegalStateException);
    EXPECT_EQ(main.getElementName(), "Main");

    // Names are case-sensitive: "main" is neither the same name as "Main" nor a duplicate of it,
    // so this is a real rename with a notice.
    main.setElementName("main");
    EXPECT_EQ(main.getElementName(), "main");
    EXPECT_EQ(main.getInternalManager(), &_engine.getFilterManager("main"));
    EXPECT_FALSE(_engine.hasFilterManager("Main"));
    // The refused names and the unchanged one left no entry, so the successful rename is the only
    // one.
    EXPECT_EQ(log, EventLog{"flow: Rename(main, was Main)"});
}

TEST_F(FilterManagerElementTest, ExistingEngineFlowIsAdoptedAndDestroyedWithTheElement)
{
    Weft::Core::FilterManager& existing = _engine.createFilterManager("Adopted");
    {
        // An engine flow that already has the name is taken over, neither refused nor duplicated.
        // The element then owns it, so after this block the reference existing must not be used.
        FilterManagerElement adopted("Adopted");
        EXPECT_EQ(adopted.getInternalManager(), &existing);
    }
    EXPECT_FALSE(_engine.hasFilterManager("Adopted"));
}

} // namespace
} // namespace Bench
