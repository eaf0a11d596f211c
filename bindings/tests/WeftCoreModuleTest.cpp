/*
 * Runs Lua snippets against the loaded WeftCore module and compares the text of what they return
 * or raise, from object identity and errors through typed properties, matrices and flow files to a
 * running flow. All tests but the last hand a table of snippets to check(), which replaces the
 * "typed" block before each row, so a property set in one row is back at its default in the next.
 * The engine's globals and the flow manager are not renewed between rows and last for the whole
 * test. The last test calls run() directly, because it must first pass a plug-in path to the
 * script.
 */
#include "ModuleTestSupport.h"

namespace BindingTesting
{
namespace
{

using WeftCoreModuleTest = ModuleTest;

// Two lookups of one object give separate userdata, so == says false where swig_equals, which
// compares the objects behind them, says true.
TEST_F(WeftCoreModuleTest, NamesTypesAndIdentity)
{
    // A row expecting "" gets no visible result: run() shows results only up to table.maxn, so a
    // call that returns nothing, or just nil, leaves an empty text.
    check({
        {"return wf == WeftCore, type(WeftCore)", "true, table"},
        {"return swig_equals(WeftCore.FlowManager_instance(), flowMgr), "
         "WeftCore.FlowManager_instance() == flowMgr",
         "true, false"},
        {"return swig_equals(WeftCore.FlowManager_instancePtr(), flow)", "true"},
        {"return swig_equals(typed(), typed()), typed() == typed()", "true, false"},
        {"return swig_equals(typed(), 1)", ""},
        {"return swig_type('x'), swig_type(nil), swig_type(1)", "string, nil, number"},
        {"return swig_type(typed())", "Weft::Core::Filter *"},
        {"return swig_type(typed():getInputPin('in'):getManager())",
         "Weft::Core::PinManager *|Weft::Core::LayoutNode *"},
        {"return swig_type(WeftCore.MatrixInputPin('p', nil))",
         "Weft::Core::InputPin< CvxMatrixXd > *"},
        {"return swig_type(WeftCore.StringOutputPin('p', nil))",
         "Weft::Core::OutputPin< std::string > *"},
        {"return tostring(typed()):match('^<Filter userdata: [0-9A-F]+>$') ~= nil", "true"},
        {"return tostring(prop('gain')):match('^<AbstractProperty userdata: [0-9A-F]+>$') ~= nil",
         "true"},
        {"return typed():getName(), typed():getType(), typed():getInputPin('in'):getName()",
         "typed, FilterTypedProperties, in"},
        {"return typed():getInputPin('textIn'):getType() == "
         "typed():getOutputPin('textOut'):getType()",
         "true"},
        {"local s = WeftCore.string('abc'); return s:size(), s:c_str(), s:empty()",
         "3, abc, false"},
    });
}

// These snippets need no return: one that failed to raise would give "" and miss its expected
// text. Argument counts and positions include the object before the colon, so getInputPin('a',
// 'b') counts as 3 arguments and the first one in the parentheses is "arg 2".
TEST_F(WeftCoreModuleTest, ArgumentAndNativeErrors)
{
    // The FlowManager() row relies on the manager that SetUp has already made, and 11 is the first
    // integer past the [0;10] range of 'limited'.
    check({
        {"typed():getInputPin('a', 'b')",
         "error: Error in Weft::Core::PinManager::getInputPin expected 2..2 args, got 3"},
        {"WeftCore.MatrixInputPin('p', nil):data(1)",
         "error: Error in Weft::Core::InputPin< CvxMatrixXd >::data (arg 2), expected 'bool const' "
         "got 'number'"},
        {"prop('size'):setUInt(-1)", "error: number must not be negative"},
        {"flowMgr:getFilterManager('f'):injectFilter(flowMgr)",
         "error: Error in FilterManager_injectFilter (arg 2), expected 'Weft::Core::Filter *' got "
         "'Weft::Core::FlowManager *'"},
        {"flowMgr:getFilterManager('nowhere')",
         "error: Not found: No FilterManager named 'nowhere' in FlowManager"},
        {"prop('gain'):getInt()",
         "error: Bad cast exception: RefAnyCast: Failed to convert between const Any types"},
        {"prop('label'):setDouble(2)",
         "error: Bad cast exception: RefAnyCast: Failed to convert between const Any types"},
        {"prop('trigger'):getBool()",
         "error: Bad cast exception: RefAnyCast: Failed to convert between const Any types"},
        {"prop('limited'):setInt(11)",
         "error: Out of range: 11 does not fit in [0;10], (step : 0)"},
        {"prop('fixed'):setInt(1)", "error: No permission: Property 'fixed' is not writable"},
        {"typed():getProperty('none')", "error: Property not supported: none"},
        {"WeftCore.FlowManager()",
         "error: Exists: A flow manager exists already: FlowManager_instance() gives it"},
    });
}

// Conversions show in the numbers chosen: setInt cuts towards zero, so -2.9 gives -2 where
// rounding down would give -3. setUInt(4) followed by setIndex(5) reads 5 through both getters, as
// both write the same value. 0.25 and 0.5 are exact in binary, so their text is the same after
// passing through a double or a float.
TEST_F(WeftCoreModuleTest, TypedValuesAndOverloads)
{
    // The doubled backslash leaves \0 for Lua to read, making a text of 3 bytes; a conversion that
    // stopped at the zero byte would return length 1.
    check({
        {"prop('flag'):set(true); return prop('flag'):getBool(), prop('flag'):serialize()",
         "true, 1"},
        {"prop('count'):set('2'); return prop('count'):getInt(), prop('count'):serialize()",
         "2, 2"},
        {"prop('label'):set('abc'); return prop('label'):getString()", "abc"},
        // A numeric text takes the int overload, which a text property refuses.
        {"prop('label'):set('2')",
         "error: Bad cast exception: RefAnyCast: Failed to convert between const Any types"},
        {"prop('count'):setInt(2.9); return prop('count'):getInt()", "2"},
        {"prop('count'):setInt(-2.9); return prop('count'):getInt()", "-2"},
        {"prop('size'):setUInt(4); prop('size'):setIndex(5); return prop('size'):getUInt(), "
         "prop('size'):getIndex()",
         "5, 5"},
        {"prop('gain'):setDouble(0.25); return prop('gain'):getDouble()", "0.25"},
        {"prop('ratio'):setFloat(0.5); return prop('ratio'):getFloat()", "0.5"},
        {"prop('label'):setString('a\\0b'); return #prop('label'):getString()", "3"},
        {"prop('flag'):setBool(false); prop('flag'):deSerialize('1'); return "
         "prop('flag'):getBool()",
         "true"},
        {"return prop('fixed'):isWritable(), prop('gain'):getIsSerializable()", "false, true"},
        {"return WeftCore.FlowManagerReader_ErrorIfExists, "
         "WeftCore.FlowManagerReader_RenameIfExists, "
         "WeftCore.FlowManagerReader_MergeIfExists, WeftCore.DEFINE_NO_DEPRECATED",
         "0, 1, 2, 0"},
    });
}

// A matrix crosses as rows, columns and one flat table, whose length must be rows times columns: 2
// by 3 takes 6 entries, and 5 raise an error.
TEST_F(WeftCoreModuleTest, Matrices)
{
    // The pcall row swallows that error to show that the refused call left the default 2 by 2
    // value in place. An entry that is no number is read as 0, and an empty matrix keeps its
    // shape, as 0 by 4 does. Assigning through data() changes the output pin's own string, so the
    // next data() sees "xy".
    check({
        {"return prop('weights'):getMatrix()", "2, 2, {1,0,0,1}"},
        {"prop('weights'):setMatrix(2, 3, {1,2,3,4,5,6}); return prop('weights'):getMatrix()",
         "2, 3, {1,2,3,4,5,6}"},
        {"prop('weights'):setMatrix(2, 3, {1,2,3,4,5})",
         "error: Table size is incompatible with matrix size."},
        {"pcall(prop('weights').setMatrix, prop('weights'), 2, 3, {1,2,3,4,5}); "
         "return prop('weights'):getMatrix()",
         "2, 2, {1,0,0,1}"},
        {"prop('weights'):setMatrix(-1, 3, {})", "error: number must not be negative"},
        {"prop('weights'):setMatrix(0, 4, {}); return prop('weights'):getMatrix()", "0, 4, {}"},
        {"prop('weights'):setMatrix(1, 2, {'x', 3}); return prop('weights'):getMatrix()",
         "1, 2, {0,3}"},
        {"prop('weights'):setMatrix(0, 0, 'no table'); return prop('weights'):getMatrix()",
         "0, 0, {}"},
        {"local p = WeftCore.MatrixOutputPin('o', nil); p:setData(1, 3, {7,8,9}); return p:data()",
         "1, 3, {7,8,9}"},
        {"local p = WeftCore.StringOutputPin('o', nil); p:setData('abc'); p:data():assign('xy'); "
         "return p:data():c_str()",
         "xy"},
    });
}

// Lists of names come back as tables of strings.
TEST_F(WeftCoreModuleTest, FlowFilesWrittenAndReadBack)
{
    // The file is read back into the manager that wrote it, where "f" still exists, so
    // RenameIfExists yields "f0".
    check({
        {"local path = os.tmpname() "
         "WeftCore.FlowManagerWriter(flowMgr):write(path) "
         "local reader = WeftCore.FlowManagerReader(flowMgr) "
         "reader:setManagerImportMode(WeftCore.FlowManagerReader_RenameIfExists) "
         "reader:read(path) "
         "os.remove(path) "
         "return reader:getCreatedFilterMgrNames(), reader:getErrors(), "
         "flowMgr:getFilterManager('f0'):getFilter('typed'):getType()",
         "{f0}, {}, FilterTypedProperties"},
        {"local reader = WeftCore.FlowManagerReader(flowMgr) "
         "reader:setPrefix('x') return reader:getPrefix()",
         "x"},
    });
}

// The entries must arrive as pin managers, not bare layout nodes, for getName() to be callable on
// them.
TEST_F(WeftCoreModuleTest, LayoutOrderIsATableOfPinManagers)
{
    // One node is expected because "typed" is the only block in "f".
    check({
        {"local nodes = flowMgr:getFilterManager('f'):getSortedNodes(); "
         "return #nodes, swig_type(nodes[1]), nodes[1]:getName()",
         "1, Weft::Core::PinManager *|Weft::Core::LayoutNode *, typed"},
    });
}

// A script builds and runs a flow of the harness check blocks: the quiet
// block sends 1 once, the gain block triples it into a pin the script made.
TEST_F(WeftCoreModuleTest, ScriptRunsAFlowOnItsWorker)
{
    // The raw string below cannot take in the macro, so the path goes through a Lua global, which
    // has to be set before the snippet runs.
    ASSERT_TRUE(engine.execute(std::string("HARNESS_PLUGIN = '") + HARNESS_CHECK_PLUGIN + "'"));
    // The probe belongs to a block in a second flow that is never started, which leaves this
    // thread as its reader. The polling loop gives up after about 30 seconds, stopping the worker
    // before it raises. Dropping the probe and collecting garbage comes before the flows are
    // destroyed, so that the pin goes while its owner and source still exist. The value 1 times
    // gain 3 arrives as a 1 by 1 matrix, hence "1, 1, {3}".
    EXPECT_EQ(run(R"lua(
        flowMgr:getPluginManager():loadPlugin(HARNESS_PLUGIN)
        local flow = flowMgr:createFilterManager("e2e")
        local source = flow:createFilter("source", "FilterQuietChange", "HarnessCheck", "1.0.0", 0)
        local gain = flow:createFilter("gain", "FilterGain", "HarnessCheck", "1.0.0", 0)
        gain:getProperty("gain"):setDouble(3)
        source:getOutputPin("out"):addTarget(gain:getInputPin("in"))
        local sink = flowMgr:createFilterManager("e2e-sink")
        local holder = sink:createFilter("holder", "FilterGain", "HarnessCheck", "1.0.0", 0)
        local probe = WeftCore.MatrixInputPin("probe", holder)
        -- Read from this thread while the worker writes: no waiting, locked buffer.
        probe:setIsBlocking(false)
        gain:getOutputPin("out"):addTarget(probe)
        flow:start()
        local started = flow:isStarted()
        local deadline = os.time() + 30
        while not probe:updateData() do
            if os.time() > deadline then
                flow:stop()
                error("no value reached the probe")
            end
        end
        local rows, cols, values = probe:data(true)
        flow:stop()
        local stopped = not flow:isStarted()
        probe = nil
        collectgarbage()
        flowMgr:destroyFilterManager("e2e")
        flowMgr:destroyFilterManager("e2e-sink")
        return started, stopped, rows, cols, values, flowMgr:hasFilterManager("e2e")
    )lua"),
              "true, true, 1, 1, {3}, false");
}

} // namespace
} // namespace BindingTesting
