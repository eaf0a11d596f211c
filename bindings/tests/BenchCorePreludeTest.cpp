// The module's prelude of global helpers on a real project: names or
// objects, GUI elements or engine blocks, and what they print and return.
#include "BenchCoreTestProject.h"

namespace BindingTesting
{
namespace
{

// Runs short Lua snippets against the prelude's global helpers and compares the text of their
// results, errors included. The fixture adds three Lua functions to the base's engine: gui fetches
// a block as a project element, core fetches it as the engine's own filter, and printed captures
// what a helper prints. The tests pass rows of code and expected text to check, which rebuilds
// Main's blocks before a row runs. The project, its flows and the Lua globals are not renewed, so
// these carry over from row to row within a test.
class BenchCorePreludeTest : public BenchCoreTest
{
protected:
    // printed puts print back before it raises a caught error again, so a failing helper cannot
    // leave later output captured. Level 0 adds no position to the message, and just the first
    // result of f is kept.
    void SetUp() override
    {
        // The base starts the engine and defines main(), which gui calls, so it has to run before
        // this chunk is executed.
        BenchCoreTest::SetUp();
        // printed() runs a function and gives its results and the lines it printed.
        ASSERT_TRUE(engine.execute(R"lua(
function printed(f)
    local lines = {}
    local original = print
    print = function(text) lines[#lines + 1] = text end
    local ok, result = pcall(f)
    print = original
    if not ok then error(result, 0) end
    return result, lines
end
function gui(name) return main():getFilter(name) end
function core(name) return flowMgr:getFilterManager("Main"):getFilter(name) end
)lua"));
    }
};

// swig_equals compares the C++ objects behind two handles, since separate lookups can give
// separate handles. A block passed as an object comes back as it is, even with the unknown flow
// 'nowhere', while an unknown block name raises an error instead of giving nil.
TEST_F(BenchCorePreludeTest, LookUps)
{
    check({
        {"return CvxMatrixXd == BenchCore.Matrix, swig_type(CvxMatrixXd(2, 2))",
         "true, Util::Matrix::Matrix *"},
        {"return swig_equals(getFilter('a', 'Main'), gui('a')), swig_equals(getFilter('a', "
         "main()), gui('a'))",
         "true, true"},
        {"local a = gui('a'); return getFilter(a, 'nowhere') == a", "true"},
        {"return swig_equals(getCoreFilter('t', 'Main'), core('t')), swig_type(getCoreFilter('t', "
         "'Main'))",
         "true, Weft::Core::Filter *"},
        {"return swig_equals(getFilterManager('Main'), main()), "
         "swig_equals(getCoreFilterManager('Main'), flowMgr:getFilterManager('Main'))",
         "true, true"},
        {"getFilter('none', 'Main')",
         "error: Not found: The block 'none' doesn't exist from flow 'Main'"},
    });
}

// A refused argument gives false, not an error. Mixing an element with an engine filter also
// prints both type names, but a pin given as the number 1 prints nothing. Rows that remove or
// detach first make their own link, because the blocks are new.
TEST_F(BenchCorePreludeTest, Links)
{
    check({
        {"return printed(function() return createLink(gui('a'), 'out', core('b'), 'in') end)",
         "false, {Bench::FilterElement *,Weft::Core::Filter *}"},
        {"return printed(function() return createLink(gui('a'), 1, gui('b'), 'in') end)",
         "false, {}"},
        {"return createLink(gui('a'), 'out', gui('b'), 'in'), "
         "gui('b'):getInputPin('in'):isAttachedTo(gui('a'):getOutputPin('out'))",
         "true, true"},
        {"createLink(gui('a'), 'out', gui('b'), 'in'); "
         "return removeLink(gui('a'), 'out', gui('b'), 'in'), "
         "gui('b'):getInputPin('in'):isAttached()",
         "true, false"},
        {"return createLink(core('a'), 'out', core('b'), 'in'), "
         "core('b'):getInputPin('in'):isAttached()",
         "true, true"},
        {"createLink(gui('a'), 'out', gui('b'), 'in'); "
         "return detachInputPin(gui('b'), 'in'), gui('b'):getInputPin('in'):isAttached()",
         "true, false"},
        {"return printed(function() return detachOutputPin(project, 'out') end)",
         "false, {Bench::Project *}"},
    });
}

// Setting a property on an engine filter returns nil when it worked and false when it was refused,
// so nil is the good result here. The call also leaves the property in the global prop. A value
// set through the element, such as '5', is read back as 5 on the engine's filter too.
TEST_F(BenchCorePreludeTest, Properties)
{
    check({
        {"local r = setProperty(core('t'), 'gain', 2.5, true); "
         "return r, core('t'):properties('gain'):getDouble(), swig_equals(prop, "
         "core('t'):properties('gain'))",
         "nil, 2.5, true"},
        {"return setProperty(core('t'), 'fixed', '3'), setProperty(core('t'), 1, '3')",
         "false, false"},
        {"return printed(function() return setProperty(project, 'x', '1') end)",
         "false, {Bench::Project *}"},
        {"setProperty(gui('t'), 'count', '5'); "
         "return core('t'):properties('count'):getInt(), gui('t'):getProperty('count'):get()",
         "5, 5"},
        {"setEnumProperty(core('t'), 'count', '6'); return core('t'):properties('count'):getInt()",
         "6"},
        {"return executeProperty(gui('t'), 'trigger')", "true"},
    });
}

// Main is still started from the first row when the second starts it again and stops it. New flows
// stay in the project, hence the different names G and H, whereas the removed blocks a and b are
// made again for the next row.
TEST_F(BenchCorePreludeTest, Flows)
{
    check({
        {"return startFilterManager('Main'), main():getPropertyBag():get('Started'):getBool(), "
         "main():isStarted()",
         "true, true, true"},
        {"startFilterManager(main()); return stopFilterManager('Main'), main():isStarted()",
         "true, false"},
        {"return startCoreFilterManager('Other'), flowMgr:getFilterManager('Other'):isStarted(), "
         "stopCoreFilterManager('Other')",
         "true, true, true"},
        {"local f = createFilterManager('G'); return swig_type(f), swig_equals(f, fmgr), "
         "project:hasFilterManager('G')",
         "Bench::FilterManagerElement *, true, true"},
        {"return createFilterManager(1) == nil", "true"},
        {"createFilterManager('H'); return removeFilterManager('H'), project:hasFilterManager('H')",
         "true, false"},
        {"return removeFilter('a', 'Main'), main():hasFilter('a')", "true, false"},
        {"return removeFilter(gui('b'), main()), main():hasFilter('b')", "true, false"},
    });
}

} // namespace
} // namespace BindingTesting
