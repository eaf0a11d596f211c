// Output pins the project shares with the slides: what may be shared and the
// exact refusals, look-ups by name and by the pin shared, renaming, and the
// shared pin (with its links) going with the block pin it shares, on real
// blocks of the pin test plug-in.
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PinManager.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/Testing/TreePins.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::failureOf;
using Testing::PinTestProject;
using Testing::RecordingObserver;
using Testing::TestElement;

using Holder = Testing::PinHolder;
using Testing::TreeOutput;

// Runs sharing, renaming, linking and removal against a real project, with blocks that the fixture
// owns instead of the project. A test typically takes a block's output pin, lets the project
// create a shared pin for it, and checks the project's look-ups, the links and the events recorded
// by an observer. The observer is attached after the set-up, so its log holds just the events of
// the step under test. Links and shared pins refer to pins of the blocks, which is why TearDown()
// removes them before the members are destroyed.
class SharedPinTest : public ::testing::Test
{
protected:
    // An enabled block of Main, destroyed by the test or at its end.
    FilterElement* block(const QString& name)
    {
        // The vector keeps ownership; the returned pointer is good until destroyBlock() is called
        // on it or the fixture ends.
        _blocks.push_back(_engine.block(name));
        _blocks.back()->enable();
        return _blocks.back().get();
    }
    // Destroyed as its container would: announced, pins first.
    void destroyBlock(FilterElement* doomed)
    {
        for (auto& owned : _blocks)
        {
            // A block destroyed earlier has left a null entry here, which matches no living block.
            if (owned.get() == doomed)
            {
                // release() gives up ownership first, so the unique_ptr does not delete the block
                // a second time. The guard ends with the return below, and the null entry left in
                // the vector is harmless to its destructor.
                ElementBase::ScopedDestroyChild destroy(owned.release());
                return;
            }
        }
    }
    Project* project() const { return _engine.project(); }
    // The blocks left go without events: what points at their pins goes first.
    void TearDown() override
    {
        // The list is fetched again on each pass because a removal changes it; an iterator over it
        // would not survive.
        while (!project()->getLinks().isEmpty())
            project()->removeLink(project()->getLinks().first());
        while (!project()->getSharedPins().isEmpty())
            project()->removeSharedPin(project()->getSharedPins().first());
    }

    PinTestProject _engine{"SharedPinTest"};
    // Declared after _engine, so the blocks are destroyed while the project still exists.
    std::vector<std::unique_ptr<FilterElement>> _blocks;
};

TEST_F(SharedPinTest, SharedPinStandsForTheBlockPin)
{
    FilterElement* a = block("a");
    RealOutputPinElement* out = a->getOutputPin("out");
    EventLog log;
    // Attached once the block exists, so the creation of the shared pin is the single event in the
    // log.
    RecordingObserver observer("project", log, project());

    SharedOutputPinElement* shared = project()->createSharedPin("speed", out);

    EXPECT_EQ(shared->getType(), 0x81400u);
    EXPECT_EQ(shared->getElementName(), "speed");
    EXPECT_EQ(shared->getParent(), project());
    // Project is cast to the base through which it holds pins, so that both sides of the
    // comparison have the same pointer type.
    EXPECT_EQ(shared->getContainer(), static_cast<PinManager*>(project()));
    EXPECT_EQ(shared->getSharedPin(), out);
    EXPECT_EQ(shared->getRealPin(), out);
    EXPECT_TRUE(shared->isValid());
    EXPECT_EQ(log, EventLog{"project: Create(speed)"});

    // Found by name, as a shared pin and as one of the project's output pins,
    // and by the pin it shares.
    EXPECT_EQ(project()->getSharedPins(), Project::SharedPins{shared});
    EXPECT_EQ(project()->getOutputPin("speed"), shared);
    EXPECT_EQ(project()->getSharedPin("speed"), shared);
    EXPECT_EQ(project()->getSharedPin(out), shared);
    EXPECT_TRUE(project()->hasSharedPin("speed"));
    // Names are told apart by case, which also lets a pin be renamed from speed to Level while
    // another one is called level.
    EXPECT_FALSE(project()->hasSharedPin("Speed"));
    EXPECT_TRUE(project()->hasSharedPin(out));
    EXPECT_TRUE(out->isSlideShared());
    // Being shared is a property of the block pin; the pin that does the sharing does not count as
    // shared itself.
    EXPECT_FALSE(shared->isSlideShared());

    // Validity follows the block pin.
    a->disable();
    EXPECT_FALSE(shared->isValid());
    a->enable();
    EXPECT_TRUE(shared->isValid());
}

TEST_F(SharedPinTest, LookUpsOfWhatIsNotSharedFail)
{
    RealOutputPinElement* out = block("a")->getOutputPin("out");
    // The two look-ups share one message but fill in different names: the name asked for here, and
    // the block pin's own name below.
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { project()->getSharedPin("speed"); }),
              "The output pin 'speed' doesn't exist");
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { project()->getSharedPin(out); }),
              "The output pin 'out' doesn't exist");
    EXPECT_FALSE(out->isSlideShared());
    // Looked up by the pin it shares, nothing to remove is no error.
    project()->removeSharedPin(static_cast<OutputPinElement*>(out));
}

TEST_F(SharedPinTest, RefusalsChangeNothing)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealOutputPinElement* out = a->getOutputPin("out");
    // Needed by three of the cases: it is the pin that cannot be shared again, the owner of the
    // taken name, and the reason why out is already shared.
    SharedOutputPinElement* shared = project()->createSharedPin("speed", out);

    // Pins that are not outputs of a block or group directly in a flow.
    TestElement flow{"Flow", ElementType::FilterManager};
    // The tree differs in one respect per pin: Inner sits in a group instead of directly in the
    // flow, Panel has the wrong type, and Loose has no parent.
    TestElement group{"Group", ElementType::FilterGroup, &flow};
    Holder grouped{"Inner", &group};
    Holder panel{"Panel", &flow, ElementType::Panel};
    Holder loose{"Loose", nullptr};
    TreeOutput inGroup(&grouped), ofPanel(&panel), unowned(&loose);

    // failure holds failureOf for one exact exception class. Fixing its argument type to
    // std::function gives the instances a common signature, so that different exception classes
    // fit in one table.
    struct Case
    {
        const char* name;
        QString sharedName;
        OutputPinElement* pin;
        std::function<std::string(const std::function<void()>&)> failure;
        std::string message;
    } cases[] = {
        {"no pin", "x", nullptr, failureOf<Poco::NullPointerException, std::function<void()>>,
         "Invalid pointer of output pin"},
        {"an empty name", "", b->getOutputPin("out"),
         failureOf<Poco::IllegalStateException, std::function<void()>>,
         "The name of output pin element cannot be empty"},
        {"a pin without an owner", "x", &unowned,
         failureOf<Poco::IllegalStateException, std::function<void()>>,
         "Cannot share the output pin 'out' which is itself a shared output pin"},
        {"a shared pin", "x", shared, failureOf<Poco::IllegalStateException, std::function<void()>>,
         "Cannot share the output pin 'speed' which is itself a shared output pin"},
        {"a pin inside a group", "x", &inGroup,
         failureOf<Poco::IllegalStateException, std::function<void()>>,
         "Cannot share the output pin 'out' which is inside a group"},
        {"a pin of a panel", "x", &ofPanel,
         failureOf<Poco::IllegalStateException, std::function<void()>>,
         "Cannot share the output pin 'out' which has a parent different of block or group type"},
        {"a name taken", "speed", b->getOutputPin("out"),
         failureOf<Poco::ExistsException, std::function<void()>>,
         "Already existing output pin 'speed'"},
        {"a pin shared already", "again", out,
         failureOf<Poco::ExistsException, std::function<void()>>,
         "output pin 'out' is already shared with slides"},
    };
    // A refused call leaves the project as it was, so the cases do not depend on their order.
    for (const Case& test : cases)
    {
        // A fresh log per case: a refusal must not announce a creation that it then takes back.
        EventLog log;
        RecordingObserver observer("project", log, project());
        EXPECT_EQ(test.failure([&] { project()->createSharedPin(test.sharedName, test.pin); }),
                  test.message)
            << test.name;
        // The list of shared pins and the project's output pins are checked separately, since a
        // half-done creation could show in just one of them.
        EXPECT_EQ(project()->getSharedPins(), Project::SharedPins{shared}) << test.name;
        EXPECT_EQ(project()->getOutputPins().size(), 1) << test.name;
        EXPECT_TRUE(log.empty()) << test.name;
    }
}

TEST_F(SharedPinTest, RemovingAndItsRefusals)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealOutputPinElement* out = a->getOutputPin("out");
    SharedOutputPinElement* speed = project()->createSharedPin("speed", out);
    project()->createSharedPin("level", b->getOutputPin("out"));

    // A bare nullptr would fit both overloads of removeSharedPin(), the one taking the shared pin
    // and the one taking the pin it shares; the cast chooses the first.
    EXPECT_EQ(failureOf<Poco::NullPointerException>(
                  [&]
                  { project()->removeSharedPin(static_cast<SharedOutputPinElement*>(nullptr)); }),
              "Invalid pointer of output pin");
    // One that is not the project's own is not deleted.
    SharedOutputPinElement stranger("stranger", out, project());
    // The project is this pin's parent but does not list it, so having the right parent is not
    // enough. The pin lives on the stack, and deleting it here would destroy it twice.
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { project()->removeSharedPin(&stranger); }),
              "The output pin 'stranger' doesn't exist");
    EXPECT_EQ(project()->getSharedPins().size(), 2);

    EventLog log;
    RecordingObserver observer("project", log, project());
    project()->removeSharedPin(speed);
    // One removal gives two events: Destroying, then Destroy.
    EXPECT_EQ(log, (EventLog{"project: Destroying(speed)", "project: Destroy(speed)"}));
    EXPECT_FALSE(project()->hasSharedPin(out));
    EXPECT_FALSE(project()->hasOutputPin("speed"));
    EXPECT_EQ(project()->getSharedPins().size(), 1);

    // By the pin it shares; the name is free again.
    project()->removeSharedPin(static_cast<OutputPinElement*>(b->getOutputPin("out")));
    EXPECT_TRUE(project()->getSharedPins().isEmpty());
    EXPECT_TRUE(project()->getOutputPins().isEmpty());
    // The new pin called level shares a's output, which became free when speed was removed. Both
    // the name and the block pin can be used again.
    EXPECT_EQ(project()->createSharedPin("level", out)->getSharedPin(), out);
}

TEST_F(SharedPinTest, Renaming)
{
    FilterElement* a = block("a");
    SharedOutputPinElement* speed = project()->createSharedPin("speed", a->getOutputPin("out"));
    // Holds the name that the third case tries to take.
    project()->createSharedPin("level", block("b")->getOutputPin("out"));
    EXPECT_TRUE(speed->isRenamable());

    // The text (no failure) is what failureOf gives when nothing was thrown. Keeping its own name
    // succeeds but must not send a Rename event.
    struct Case
    {
        const char* name;
        QString newName;
        std::string failure;
        EventLog events;
    } cases[] = {
        {"its own name", "speed", "(no failure)", {}},
        {"an empty name", "", "The name of output pin element cannot be empty", {}},
        {"another shared pin's name", "level", "Already existing output pin 'level'", {}},
        {"a name differing in case only",
         "Level",
         "(no failure)",
         {"speed: Rename(Level, was speed)"}},
    };
    for (const Case& test : cases)
    {
        // Read again for each case, since a successful rename changes the name that the next
        // refusal has to preserve.
        const QString before = speed->getElementName();
        EventLog log;
        // The observer sits on the pin itself, not on the project as in the other tests.
        RecordingObserver observer("speed", log, speed);
        EXPECT_EQ(failureOf<Poco::Exception>([&] { speed->setElementName(test.newName); }),
                  test.failure)
            << test.name;
        EXPECT_EQ(log, test.events) << test.name;
        // After a refusal the earlier name must still be there; after a success the new one.
        EXPECT_EQ(speed->getElementName(), test.failure == "(no failure)" ? test.newName : before)
            << test.name;
    }
    // Both look-ups must follow the rename, as the pin is found as a shared pin and as an output
    // pin of the project.
    EXPECT_EQ(project()->getSharedPin("Level"), speed);
    EXPECT_EQ(project()->getOutputPin("Level"), speed);
}

TEST_F(SharedPinTest, LinkFromASharedPinJoinsTheEnginePins)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealOutputPinElement* out = a->getOutputPin("out");
    RealInputPinElement* in = b->getInputPin("in");
    SharedOutputPinElement* shared = project()->createSharedPin("speed", out);

    LinkElement* link = project()->createLink(shared, in, false);
    // The shared pin belongs to the project, yet the link's scope is the flow, here Main.
    EXPECT_EQ(link->getScope(), project()->getFilterManager("Main"));
    EXPECT_TRUE(link->isActive());
    // In the engine the input is fed straight from the block's own output pin; the shared pin
    // exists in the model only.
    EXPECT_EQ(in->getInternalPin()->getSource(), out->getInternalPin());
    // The block pin itself has no link of its own.
    EXPECT_FALSE(out->isAttached());

    // The shared pin takes its links when it goes; the block pin stays.
    project()->removeSharedPin(shared);
    EXPECT_TRUE(project()->getLinks().isEmpty());
    EXPECT_FALSE(in->isAttached());
    EXPECT_EQ(in->getInternalPin()->getSource(), nullptr);
    // Removing the shared pin must not take the block pin with it.
    EXPECT_EQ(a->getOutputPin("out"), out);
}

TEST_F(SharedPinTest, SharedPinGoesWithThePinItShares)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealInputPinElement* in = b->getInputPin("in");
    // The engine pin of b, the block that stays, shows below whether the connection was undone in
    // the engine as well as in the model.
    Weft::Core::AbstractInputPin* engineIn = in->getInternalPin();
    SharedOutputPinElement* shared = project()->createSharedPin("speed", a->getOutputPin("out"));
    project()->createLink(shared, in, false);
    // Shares a pin of the other block, so it must outlive the destruction of a.
    project()->createSharedPin("level", b->getOutputPin("out"));

    EventLog log;
    RecordingObserver observer("project", log, project());
    destroyBlock(a);

    EXPECT_EQ(project()->getSharedPins().size(), 1);
    EXPECT_FALSE(project()->hasSharedPin("speed"));
    EXPECT_TRUE(project()->hasSharedPin("level"));
    EXPECT_EQ(project()->getOutputPins().size(), 1);
    EXPECT_TRUE(project()->getLinks().isEmpty());
    EXPECT_FALSE(in->isAttached());
    EXPECT_EQ(engineIn->getSource(), nullptr);
    // The shared pin and its link went while the block pin was still there.
    const auto position = [&log](const std::string& entry)
    { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    // A missing entry gets the length of the log as its position. If the left one is missing the
    // comparison fails, because no position is larger.
    EXPECT_LT(position("project: Destroying(speed)"), position("project: Destroy(out)"));
    EXPECT_LT(position("project: Destroy(speed -> in)"), position("project: Destroy(out)"));
}

// Does without the fixture, whose TearDown() would remove the shared pins itself and so hide what
// clean() does.
TEST(SharedPinCleanTest, CleanLeavesNoSharedPin)
{
    Testing::TestProject project("SharedPinCleanTest");
    // A pin outside the project's flows: nothing takes its shared pin along but clean().
    TestElement flow{"Flow", ElementType::FilterManager};
    Holder holder{"Block", &flow};
    TreeOutput out(&holder);
    project->createSharedPin("speed", &out);

    project->clean();

    EXPECT_TRUE(project->getSharedPins().isEmpty());
    EXPECT_TRUE(project->getOutputPins().isEmpty());
    // The block pin outlives clean() and must no longer count as shared.
    EXPECT_FALSE(out.isSlideShared());
}

} // namespace
} // namespace Bench
