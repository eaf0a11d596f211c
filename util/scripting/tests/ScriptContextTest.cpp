/*
 * Checks that script contexts and script functions tell started engines about a change before it
 * happens. A started and a stopped recording engine share one log, and the tests compare its
 * lines, often after clearing what their setup wrote. Further tests cover the global context,
 * elements bound to a scope and the type names that elements publish.
 */
#include "RecordingEngine.h"

#include "Util/Scripting/ScopedScriptElement.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ScriptTesting;

namespace Quill
{
namespace Probe
{
// A class, a struct and a template, since some compilers put the keyword into the typeid name; the
// type name test expects text without it.
class Project
{
};
struct Record
{
};
template <class T> class Box
{
};
} // namespace Probe
} // namespace Quill

namespace
{

// The engines keep a reference to the log, so it is declared first and destroyed last. The second
// engine is never started: a line with its name would break the exact comparisons.
class ScriptContextTest : public ::testing::Test
{
protected:
    ScriptContextTest() : _started("started", _log), _stopped("stopped", _log) { _started.start(); }

    Log _log;
    RecordingEngine _started;
    RecordingEngine _stopped;
    Quill::Probe::Project _project;
};

// Each line shows the names from before the change: {} when project comes in, {project} when count
// does, {count,project} when project goes. Detaching a name that is not there still sends a
// notice, hence the fourth line.
TEST_F(ScriptContextTest, tellsStartedEnginesBeforeEachChange)
{
    ScriptContext context;
    context.attachElement(&_project, typeid(&_project), "project");
    context.attachElement(nullptr, typeid(int*), "count");
    context.detachElement("project");
    context.detachElement("never");
    EXPECT_EQ(_log,
              (Log{"started: resetContext {}", "started: resetContext {project}",
                   "started: resetContext {count,project}", "started: resetContext {count}"}));
    EXPECT_EQ(namesOf(context), "{count}");
}

TEST_F(ScriptContextTest, refusesANameAlreadyAttached)
{
    ScriptContext context;
    Quill::Probe::Project other;
    context.attachElement(&_project, typeid(&_project), "project");
    // Drops the line from the first attach, so the empty log below speaks for the refused one
    // alone.
    _log.clear();
    try
    {
        context.attachElement(&other, typeid(&other), "project");
        FAIL() << "no exception";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "Already attached element 'project'");
    }
    EXPECT_TRUE(_log.empty()) << "a refused attach tells nobody";
    ASSERT_EQ(context.getElements().size(), 1u);
    EXPECT_EQ(context.getElements().at("project").getObject(), &_project);
}

TEST_F(ScriptContextTest, tellsEnginesWhenItGoesOrIsReplaced)
{
    auto context = std::make_unique<ScriptContext>();
    context->attachElement(&_project, typeid(&_project), "project");
    ScriptContext other;
    other.attachElement(&_project, typeid(&_project), "flow");
    _log.clear();

    *context = other;
    EXPECT_EQ(_log, (Log{"started: resetContext {project}"})) << "told before the elements change";
    EXPECT_EQ(namesOf(*context), "{flow}");

    context.reset();
    // Just the last line is compared, as the line from the assignment is still in the log.
    EXPECT_EQ(_log.back(), "started: resetContext {flow}");
}

// The global context is shared by the whole process, so this test needs that no other is alive
// when it starts. Copying a global context gives one that is not global, and a newer global one
// takes the role from the older.
TEST_F(ScriptContextTest, theGlobalContextIsTheLatestLiveOne)
{
    EXPECT_EQ(ScriptContext::globalContext(), nullptr);
    auto older = std::make_unique<ScriptContext>(ScriptContext::Global);
    EXPECT_TRUE(older->isGlobal());
    EXPECT_EQ(ScriptContext::globalContext(), older.get());

    const ScriptContext copy(*older);
    EXPECT_FALSE(copy.isGlobal());
    ScriptContext local;
    EXPECT_FALSE(local.isGlobal());

    auto newer = std::make_unique<ScriptContext>(ScriptContext::Global);
    EXPECT_FALSE(older->isGlobal());
    EXPECT_EQ(ScriptContext::globalContext(), newer.get());

    older.reset();
    EXPECT_EQ(ScriptContext::globalContext(), newer.get()) << "an older one leaves the newer";
    newer.reset();
    EXPECT_EQ(ScriptContext::globalContext(), nullptr);
}

TEST_F(ScriptContextTest, aScopedElementLivesAsLongAsItsScope)
{
    ScriptContext context;
    {
        ScopedScriptElement element(context, &_project, "project");
        EXPECT_EQ(context.getElements().at("project").getObject(), &_project);
        // Clearing inside the block leaves just the notice sent when the element's scope ends; it
        // still names project because it comes before the removal.
        _log.clear();
    }
    EXPECT_EQ(_log, (Log{"started: resetContext {project}"}));
    EXPECT_TRUE(context.getElements().empty());
}

TEST_F(ScriptContextTest, publishesReadablePointerTypeNames)
{
    ScriptContext context;
    Quill::Probe::Record record;
    Quill::Probe::Box<int> box;
    int number = 0;
    const Quill::Probe::Project& constant = _project;
    Quill::Probe::Project* pointer = &_project;
    ScopedScriptElement a(context, &_project, "project");
    ScopedScriptElement b(context, &record, "record");
    ScopedScriptElement c(context, &box, "box");
    ScopedScriptElement d(context, &number, "number");
    ScopedScriptElement e(context, &constant, "constant");
    ScopedScriptElement f(context, &pointer, "pointer");

    const auto& elements = context.getElements();
    EXPECT_EQ(elements.at("project").getTypeName(), "Quill::Probe::Project *");
    EXPECT_EQ(elements.at("record").getTypeName(), "Quill::Probe::Record *");
    EXPECT_EQ(elements.at("box").getTypeName(), "Quill::Probe::Box<int> *");
    EXPECT_EQ(elements.at("number").getTypeName(), "int *");
    EXPECT_EQ(elements.at("constant").getTypeName(), "Quill::Probe::Project const *");
    EXPECT_EQ(elements.at("pointer").getTypeName(), "Quill::Probe::Project **");
    EXPECT_EQ(elements.at("constant").getObject(), &_project);
}

TEST_F(ScriptContextTest, functionsTellEnginesOnlyWhenTheyHadABody)
{
    {
        ScriptFunction function;
        function.reset();
        function.parse("first", "lua");
        EXPECT_TRUE(_log.empty()) << "parsing into an empty function tells nobody";

        function.parse("second", "lua");
        EXPECT_EQ(_log, (Log{"started: resetFunction first"})) << "told before the new body";
        EXPECT_EQ(function.body(), "second");

        ScriptFunction other;
        other.parse("third", "lua");
        function = other;
        EXPECT_EQ(_log.back(), "started: resetFunction second");
        EXPECT_EQ(function.body(), "third");
        EXPECT_EQ(function.languageName(), "lua");

        function.reset();
        EXPECT_EQ(_log.back(), "started: resetFunction third");
        EXPECT_TRUE(function.isEmpty());
        EXPECT_EQ(function.languageName(), "");
        _log.clear();
        function.parse(function.body(), "lua");
        EXPECT_TRUE(function.isEmpty()) << "a body without text is no function";
        EXPECT_TRUE(_log.empty());

        // The first call fills an empty function without a notice; the second passes the
        // function's own body while that body is being replaced.
        function.parse("own", "lua");
        function.parse(function.body(), function.languageName());
        EXPECT_EQ(function.body(), "own") << "its own body survives the reset";
        _log.clear();
    }
    // Locals die in reverse order, so other with its body third goes before function with its body
    // own.
    EXPECT_EQ(_log, (Log{"started: resetFunction third", "started: resetFunction own"}))
        << "destroying tells the engines";
}

} // namespace
