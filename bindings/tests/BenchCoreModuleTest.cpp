// The GUI core's Lua module on a real project: types and identity, the
// classes with several bases, creation that enables or rolls back, linking
// pins, overload choice, property element access with its refusals and
// events, Qt value conversions and the matrix class.
#include "BenchCoreTestProject.h"

#include "FailureOf.h"

#include <functional>

#include "Bench/PlayerManager.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"
#include "Util/Scripting/ScriptMatrix.h"
#include "Util/Scripting/ScriptValue.h"

namespace BindingTesting
{
namespace
{

class BenchCoreModuleTest : public BenchCoreTest
{
protected:
    void SetUp() override
    {
        BenchCoreTest::SetUp();
        // A property element of a block that was enabled once.
        ASSERT_TRUE(engine.execute("function disabled(name) local d = main():getFilter('d'); "
                                   "d:enable(); local p = d:getProperty(name); d:disable(); "
                                   "return p end"));
    }
};

// Named alone, a plug-in is the newest of its loaded versions: a newer
// version that is not loaded does not count, and an unknown name is nil or
// the project's own "not found" error.
TEST_F(BenchCoreModuleTest, PluginsNamedAloneAreTheNewestLoadedVersion)
{
    // The error of the two-argument form, naming the plug-in without a version.
    const auto missing = [](const std::function<void()>& call)
    {
        std::string text = TestSupport::failureOf<Poco::NotFoundException>(call);
        const std::size_t version = text.find("-1.0.0");
        if (version != std::string::npos)
            text.erase(version, 6);
        return "error: Not found: " + text;
    };
    const Weft::Core::ComponentVersion some("1.0.0");
    const std::string filterMissing =
        missing([&] { _project.project()->getFilterPlugin("None", some); });
    const std::string panelMissing =
        missing([&] { _project.project()->getPanelPlugin("None", some); });
    _project.loadPlugin("1.1.0");
    _project.project()->createFilterPlugin("PinTest", Weft::Core::ComponentVersion("2.0.0"));
    _project.project()->createFilterPlugin("Unloaded", some);
    const struct
    {
        std::string code;
        std::string expected;
    } cases[] = {
        {"return project:findFilterPlugin('PinTest'):getVersion()", "1.1.0"},
        {"return project:getFilterPlugin('PinTest'):getVersion()", "1.1.0"},
        {"return project:findPanelPlugin('FixturePanels'):getVersion()", "1.0.0"},
        {"return project:getPanelPlugin('FixturePanels'):getVersion()", "1.0.0"},
        {"return project:findFilterPlugin('None') == nil", "true"},
        {"return project:findPanelPlugin('None') == nil", "true"},
        {"return project:findFilterPlugin('Unloaded') == nil", "true"},
        {"return project:getFilterPlugin('None')", filterMissing},
        {"return project:getPanelPlugin('None')", panelMissing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code.c_str()), c.expected) << c.code;
}

TEST_F(BenchCoreModuleTest, TypesIdentityAndSeveralBases)
{
    check({
        {"return swig_type(project), swig_equals(project, BenchCore.Project_instance())",
         "Bench::Project *, true"},
        {"return swig_equals(BenchCore.Project_instancePtr(), project)", "true"},
        {"return swig_type(flowMgr), swig_equals(flowMgr, flow)",
         "Weft::Core::FlowManager *, true"},
        {"local names = {}; for i, f in ipairs(project:getFilterManagers()) do "
         "names[i] = f:getElementName() end; return names",
         "{Main,Other}"},
        {"return swig_type(main():getFilter('t')), main():getFilter('t'):getElementName()",
         "Bench::FilterElement *, t"},
        {"return swig_type(main():getFilter('a'):getInputPin('in')), "
         "swig_type(main():getFilter('a'):getInputPin('in'):getParent())",
         "Bench::RealInputPinElement *, Bench::PinManagerElement *"},
        {"return tostring(project):match('^<Project userdata: [0-9A-F]+>$') ~= nil", "true"},
        {"return main():getFilter('t'):getType() == BenchCore.FilterElement_Type, "
         "project:getType() == BenchCore.Project_Type, "
         "main():getFilter('t'):is(BenchCore.PinManagerRole)",
         "true, true, true"},
        // Members of a second or third base reach the right part of the object.
        {"return project:hasInputPin('none'), project:hasPanel('none'), "
         "swig_equals(project:toElement(), project)",
         "false, false, true"},
        {"local g = main():createGroup('g'); g:setPosition({3, 4}); local x, y = g:getPosition(); "
         "return x, y, g:getPositionX(), g:hasPanel('none'), g:hasOutputPin('none')",
         "3, 4, 3, false, false"},
        {"local b = main():getFilter('a'); b:setPosition(5, 6); return b:getPosition()", "5, 6"},
        {"main():getFilter('a'):setPosition({0, 0}); return main():getFilter('a'):getPosition()",
         "0, 0"},
        {"main():getFilter('a'):setPosition({1, 2, 3})",
         "error: Error in MoveableElement_setPosition (arg 2), expected 'table {x,y}' got 'table'"},
        {"return BenchCore.FilterElement_encodedNameOf(main():getFilter('a')), "
         "BenchCore.PluginElement_pluginName('P', '1.0'), BenchCore.PluginElement_pluginName('P', "
         "''), "
         "BenchCore.FilterFactoryElement_filterRefToName('FilterPinList')",
         "a, P-1.0, P, PinList"},
        {"local a, b = main():getFilter('a'), main():getFilter('b'); "
         "return swig_equals(BenchCore.LinkElement_scopeOf(a:getOutputPin('out'), "
         "b:getInputPin('in')), main())",
         "true"},
    });
}

TEST_F(BenchCoreModuleTest, CreationEnablesOrRollsBack)
{
    check({
        {"local f = main():getFilter('a'):getFactory(); local b = main():createFilter('x', f); "
         "return b:isEnabled(), main():hasFilter('x'), swig_type(b:getFactory())",
         "true, true, Bench::FilterFactoryElement *"},
    });
}

TEST_F(BenchCoreModuleTest, CreationThatCannotEnableLeavesNothing)
{
    EXPECT_EQ(run("local f = main():getFilter('t'):getFactory(); f:getPlugin():unload(); "
                  "local ok, e = pcall(main().createFilter, main(), 'x', f); "
                  "return ok, e, main():hasFilter('x')"),
              "false, Illegal state: Cannot enable block 'x' because the block plugin "
              "'BindingCheck-1.0.0' is not loaded, false");
}

TEST_F(BenchCoreModuleTest, PanelsOnSlides)
{
    ASSERT_TRUE(engine.execute(
        "function slide() return project:getSlide('Intro') end "
        "function label() return project:getPanelPlugins()[1]:getFactory('Label') end"));
    check({
        {"local p = slide():createPanel('p1', label()); return p:isEnabled(), swig_type(p), "
         "swig_type(p:getFactory()), slide():hasPanel('p1')",
         "true, Bench::PanelElement *, Bench::PanelFactoryElement *, true"},
        {"local p = slide():createPanel('p2', label()); p:setSize({640, 480}); return p:getSize()",
         "640, 480"},
        {"slide():createPanel('p3', label()):setSize({640})",
         "error: Error in PanelElement_setSize (arg 2), expected 'table {width,height}' got "
         "'table'"},
        {"slide():createPanel('p4', label()):setSize(640)",
         "error: Error in PanelElement_setSize (arg 2), expected 'table {width,height}' got "
         "'number'"},
        {"local p = slide():createPanel('p5', label()); p:setSize({0, 0}); p:setPosition({0, 0}); "
         "return p:getSize()",
         "0, 0"},
        {"local p = slide():createPanel('p6', label()); slide():removePanel(p); return "
         "p:getElementName()",
         "error: Object was deleted"},
    });
}

TEST_F(BenchCoreModuleTest, PanelThatCannotEnableLeavesNothing)
{
    EXPECT_EQ(
        run("local f = project:getPanelPlugins()[1]:getFactory('Label'); f:getPlugin():unload(); "
            "local s = project:getSlide('Intro'); local ok = pcall(s.createPanel, s, 'x', f); "
            "return ok, s:hasPanel('x')"),
        "false, false");
}

TEST_F(BenchCoreModuleTest, AttachingPins)
{
    check({
        {"local a, b = main():getFilter('a'), main():getFilter('b'); "
         "a:getInputPin('in'):attachPin(b:getInputPin('in')); "
         "return a:getInputPin('in'):isAttached(), b:getInputPin('in'):isAttached()",
         "false, false"},
        {"local a, b = main():getFilter('a'), main():getFilter('b'); "
         "a:getOutputPin('out'):attachPin(b:getInputPin('in')); "
         "return b:getInputPin('in'):getLink():isSynchronous(), "
         "b:getInputPin('in'):isAttachedTo(a:getOutputPin('out'))",
         "false, true"},
        {"local a, b = main():getFilter('a'), main():getFilter('b'); "
         "b:getInputPin('in'):attachPin(a:getOutputPin('out')); "
         "return b:getInputPin('in'):isAttachedTo(a:getOutputPin('out')), #project:getLinks()",
         "true, 1"},
        {"local a, b, t = main():getFilter('a'), main():getFilter('b'), main():getFilter('t'); "
         "a:getOutputPin('out'):attachPin(b:getInputPin('in')); "
         "t:getOutputPin('out'):attachPin(b:getInputPin('in'))",
         "error: Exists: The input pin 'in' is already attached"},
    });
}

TEST_F(BenchCoreModuleTest, PropertyElements)
{
    check({
        {"local p = main():getFilter('t'):getProperty('gain'); p:setDouble(0.5); "
         "return p:getDouble(), p:get()",
         "0.5, 0.5"},
        {"local p = main():getFilter('t'):getProperty('count'); p:setInt(-3); "
         "return p:getInt(), p:serialize()",
         "-3, -3"},
        {"local t = main():getFilter('t'); t:getProperty('flag'):setBool(true); "
         "t:getProperty('label'):setString('x'); t:getProperty('size'):setUInt(7); "
         "return t:getProperty('flag'):getBool(), t:getProperty('label'):getString(), "
         "t:getProperty('size'):getUInt(), t:getProperty('size'):getIndex()",
         "true, x, 7, 7"},
        {"local p = main():getFilter('t'):getProperty('fixed'); local before = p:getInt(); "
         "p:setInt(before + 1); return p:isWritable(), p:getInt() == before",
         "false, true"},
        {"local p = main():getFilter('t'):getProperty('count'); p:deSerialize('12'); "
         "return p:getInt()",
         "12"},
        {"main():getFilter('t'):getProperty('count'):getItems()",
         "error: Bad cast exception: The property 'count' is not an enumeration"},
        {"main():getFilter('t'):getProperty('gain'):getInt()",
         "error: Bad cast exception: RefAnyCast: Failed to convert between const Any types"},
        {"disabled('count'):setInt(1)",
         "error: Illegal state: Cannot set property 'count' (not enabled)"},
        {"disabled('count'):getInt()",
         "error: Illegal state: Cannot get property 'count' (not enabled)"},
        {"disabled('count'):deSerialize('1')", "error: Not found: Cannot access property"},
        {"disabled('count'):serialize()", "error: Not found: Cannot access property"},
        {"local p = main():getFilter('t'):getProperty('weights'); local m = p:getMatrix(); "
         "m:set(0, 0, 9); return swig_type(m), m:rows(), m:cols(), m:get(0, 0), "
         "p:getMatrix():get(0, 0)",
         "Util::Matrix::Matrix *, 2, 2, 9, 1"},
        {"local p = main():getFilter('t'):getProperty('weights'); local m = BenchCore.Matrix(1, "
         "3); "
         "m:set(0, 0, 1); m:set(0, 1, 2); m:set(0, 2, 3); p:setMatrix(m); return p:get()",
         "1 3 1 2 3"},
    });
}

TEST_F(BenchCoreModuleTest, OneEventPerChangedValue)
{
    Bench::FilterElement* block = _project.flow()->getFilter("t");
    Bench::Testing::PropertyEventLog events(block);
    EXPECT_EQ(run("local p = main():getFilter('t'):getProperty('count'); p:setInt(4); p:setInt(4)"),
              "");
    EXPECT_EQ(events.log, (Bench::Testing::EventLog{"count was 0"}));
}

TEST_F(BenchCoreModuleTest, OverloadChoice)
{
    Bench::PlayerManager player(static_cast<QWidget*>(nullptr));
    check({
        {"project:createSlide('2'); project:createSlide('b'); project:createSlide('c'); "
         "return project:getSlide('2'):getElementName(), project:getSlide('b'):getIndex()",
         "b, 2"},
        {"return swig_type(BenchCore.PlayerManager_instance())", "Bench::PlayerManager *"},
        {"BenchCore.PlayerManager_instance():gotoSlide(nil)",
         "error: Not found: Unexisting player dialog"},
    });
}

TEST_F(BenchCoreModuleTest, ConstantsWithoutClassType)
{
    check({
        {"return BenchCore.StrictVersion, BenchCore.OldestVersion, BenchCore.NewestVersion, "
         "BenchCore.IgnoreComponent, BenchCore.IgnoreSuffixVersion, "
         "BenchCore.DEFINE_NO_DEPRECATED, "
         "BenchCore.SCENE_SIZE_MAX",
         "0, 2, 4, 32, 64, 0, 10000"},
    });
}

// The engine hands matrix values to Lua as the module's Matrix and reads one back.
TEST_F(BenchCoreModuleTest, MatrixValuesCrossTheEngine)
{
    ASSERT_TRUE(engine.execute(
        "function describe(m) return swig_type(m) .. ' ' .. m:rows() .. 'x' .. m:cols() .. ' ' .. "
        "m:get(1, 0) end "
        "function make() local m = CvxMatrixXd(1, 2); m:set(0, 0, 3); m:set(0, 1, 4); return m "
        "end"));
    const double values[] = {1, 2, 5, 6};
    Util::Scripting::ScriptValue result;
    ASSERT_TRUE(
        engine.call("describe", result,
                    {Util::Scripting::ScriptValue(Util::Scripting::ScriptMatrix(2, 2, values))}));
    EXPECT_EQ(result.getString(), "Util::Matrix::Matrix * 2x2 5");
    ASSERT_TRUE(engine.call("make", result, {}));
    ASSERT_EQ(result.type(), Util::Scripting::ScriptValue::MatrixDouble);
    const Util::Scripting::ScriptMatrix& made = result.getMatrix();
    EXPECT_EQ(made.rows(), 1u);
    EXPECT_EQ(made.cols(), 2u);
    EXPECT_EQ(made.get(0, 0), 3.0);
    EXPECT_EQ(made.get(0, 1), 4.0);
}

TEST_F(BenchCoreModuleTest, MatrixClass)
{
    check({
        {"local m = BenchCore.Matrix(2, 3):setZero(); return m:size(), m:get(1, 2), m:get(2, 0) ~= "
         "m:get(2, 0)",
         "6, 0, true"},
        {"local m = CvxMatrixXd(3, 3):setIdentity(); m:row(1):setConstant(5); local c = m:clone(); "
         "c:setZero(); return m:get(1, 0), m:get(1, 2), m:get(0, 0), c:get(0, 0)",
         "5, 5, 1, 0"},
        {"local v = CvxMatrixXd(3, 3):setIdentity():block(2, 2, 5, 5); return v:rows(), v:cols(), "
         "v:get(0, 0)",
         "1, 1, 1"},
        {"local m = CvxMatrixXd(2, 2):setOnes(); local p = m * 2; local q = m + m; local r = -m; "
         "return p:get(0, 0), q:get(1, 1), r:get(0, 1), (m * m):get(0, 0), (m / 4):get(1, 0)",
         "2, 2, -1, 2, 0.25"},
        {"return CvxMatrixXd(4):rows(), CvxMatrixXd(4):cols(), CvxMatrixXd():size()", "0, 0, 0"},
        {"local a, b = CvxMatrixXd(1, 1), CvxMatrixXd(1, 1):setZero(); a:assign(b); a:set(0, 0, "
         "7); "
         "return b:get(0, 0)",
         "7"},
        {"local m = CvxMatrixXd(2, 2):setIdentity(); m:set(0, 1, 2); "
         "return m:determinant(), m:inverse():get(0, 1), m:trace(), m:transpose():get(1, 0)",
         "1, -2, 2, 2"},
        {"return (2 * CvxMatrixXd(1, 1)):rows()",
         "error: Wrong arguments for overloaded function 'Matrix___mul'\n"
         "  Possible C/C++ prototypes are:\n"
         "    Util::Matrix::Matrix::operator *(Util::Matrix::Matrix const &) const\n"
         "    Util::Matrix::Matrix::operator *(double) const\n"},
    });
}

TEST_F(BenchCoreModuleTest, RemovedElementsAreRefused)
{
    check({
        {"local b = main():getFilter('a'); main():removeFilter(b); return b:getElementName()",
         "error: Object was deleted"},
        {"local b = main():getFilter('a'); local p = b:getProperty('Gain'); "
         "main():removeFilter(b); return p:get()",
         "error: Object was deleted"},
        {"local f = project:createFilterManager('G'); project:removeFilterManager(f); "
         "return f:isStarted()",
         "error: Object was deleted"},
    });
}

} // namespace
} // namespace BindingTesting
