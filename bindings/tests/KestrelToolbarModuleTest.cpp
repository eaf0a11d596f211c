// The firmware tool bar's Lua module with the real tool bar: the published
// "build" and when there is none, the members and fields on the tool bar's
// own objects with their argument errors, one model shared with the tool
// bar, and handles kept past a configuration the tool bar replaced.
#include "KestrelToolbarTestProject.h"

#include "Bench/BuildDebugger.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/SensorOption.h"
#include "Bench/Testing/FakeKit.h"
#include "Weft/Core/ComponentVersion.h"

#include <QDir>

#include <filesystem>
#include <fstream>

namespace BindingTesting
{
namespace
{

// Checks the Lua module against the tool bar's own C++ objects: snippets run in the engine, and
// their results are compared as text or read back through the tool bar. The first fixture loads
// Lua, adopts and initializes the device, and publishes two options of the build environment by
// pointer. Those handles are valid as long as that environment lives, which the SDK switch test
// uses to see old handles refused. Rows within a test share one configuration, so a value set by
// one row is seen by the next. A second fixture leaves the set-up to its tests, to vary the order
// in which engine and device arrive.
class KestrelToolbarModuleTest : public KestrelToolbarTest
{
protected:
    // build, with its environment's options published as "o" (acc) and
    // "f" (rate), another block plug-in loaded and Lua helpers to reach
    // blocks and plug-ins.
    void SetUp() override
    {
        loadLua();
        // Adopting the device alone leaves the configuration without a device block; initialize
        // supplies the one that the getDeviceBlock rows use.
        adoptDevice().initialize(_device);
        const Bench::BuildEnvironment& environment = *toolbar().getBuildEnvironment();
        // The environment's lookup gives const options, but the scripts assign to fields such as
        // o.name, so the const is cast away. What is published is the environment's own object,
        // not a copy.
        publish(const_cast<Bench::SensorOption*>(environment.findSensorOption("acc")), "o");
        publish(const_cast<Bench::FirmwareOption*>(environment.findFirmwareOption("rate")), "f");
        // This plug-in is the counterexample for KestrelHelper_isDevicePlugin, which must answer
        // false for it and true for the plug-in of block D.
        Bench::FilterPluginElement* other =
            project().createFilterPlugin("BindingCheck", Weft::Core::ComponentVersion("1.0.0"));
        other->setPath(BINDING_CHECK_PLUGIN);
        other->load();
        ASSERT_TRUE(
            _engine->execute("K = KestrelToolbar "
                             "function block(name) "
                             "return project:getFilterManager('Main'):getFilter(name) end"));
    }
};

TEST_F(KestrelToolbarModuleTest, BuildIsTheToolbarsConfiguration)
{
    // Publishing the C++ pointer under a second name lets swig_equals compare it with build inside
    // Lua, which shows that both are the same object and not just equal in content.
    publish(toolbar().getBuildConfiguration(), "viaToolbar");
    EXPECT_EQ(run("return swig_type(build), swig_equals(build, viaToolbar)"),
              "Bench::BuildConfiguration *, true");
}

// The module's functions; its class tables make no object.
TEST_F(KestrelToolbarModuleTest, TheModuleTableHoldsTheHelpers)
{
    // pairs has no fixed order, so the names are sorted before they are compared. Values that are
    // not functions are called under pcall, and one that succeeds would land in made; the empty
    // second table means that none could be called. The list is exact, so a new module function
    // has to be added here.
    EXPECT_EQ(
        run("local names, made = {}, {} "
            "for name, value in pairs(KestrelToolbar) do "
            "  if type(value) == 'function' then names[#names + 1] = name "
            "  elseif pcall(value) then made[#made + 1] = name end "
            "end table.sort(names) return names, made"),
        "{BuildConfiguration_formatName,BuildDebugger_checkEclipseLocation,"
        "BuildDebugger_checkJLinkLocation,BuildEnvironment_appendGlobalProjectVars,"
        "KestrelHelper_asDeviceBlock,KestrelHelper_asElement,"
        "KestrelHelper_getDesignerBlockFromSourceFile,KestrelHelper_getDeviceType,"
        "KestrelHelper_isDevicePlugin,KestrelHelper_updateFlashImage,SensorOption_asBoolean}, "
        "{}");
}

// In the error texts the object itself is argument 1, so the value given to a method or a field is
// argument 2, while a static helper's first parameter is argument 1. Setting sensorType to -1
// passes the type check and then fails on its range, which is why that message names no argument.
TEST_F(KestrelToolbarModuleTest, MembersFieldsAndHelpers)
{
    // Taking these two expected values from the C++ functions makes the rows test the binding,
    // without repeating the formatting rule here.
    const std::string formatted = Bench::BuildConfiguration::formatName("a b");
    const std::string asBoolean = Bench::SensorOption::asBoolean("1") ? "true" : "false";
    const struct
    {
        // The members are std::string because some expected texts are computed at run time.
        std::string code;
        std::string expected;
    } cases[] = {
        {"build:setFirmwareName('fw'); return build:getFirmwareName()", "fw"},
        {"build:setDebug(true); return build:isDebug()", "true"},
        {"build:setDebug(1)", "error: Error in Bench::BuildConfiguration::setDebug (arg 2), "
                              "expected 'bool' got 'number'"},
        {"return K.BuildConfiguration_formatName('a b')", formatted},
        {"return K.SensorOption_asBoolean('1')", asBoolean},
        {"return build:getEnvironment():getDeviceType(), build:getSensorOption('none', 'x')",
         "kxtest, x"},
        {"o.sensorType = 3; return o.sensorType", "3"},
        {"o.sensorType = -1", "error: number must not be negative"},
        {"o.visible = 'yes'",
         "error: Error in Bench::SensorOption::visible (arg 2), expected 'bool' got 'string'"},
        {"o.name = 'x'; return o.name", "x"},
        {"o.name = 5", "error: Error in Bench::SensorOption::name (arg 2), expected 'std::string "
                       "const &' got 'number'"},
        {"return o.defaultValue, o:isOptional(), o:getEnabledValue(), o:checkValue('ON')",
         "OFF, true, ON, true"},
        {"f.falseValue = '10'; return f:asBoolean('10'), f:getEnabledValue(), "
         "f:getValueDisplayName('7')",
         "false, 50, 7"},
        {"o.values = nil", "error: Error in Bench::SensorOption::values (arg 2), expected "
                           "'std::list< std::string > const &' got 'nil'"},
        {"return swig_type(o.values), swig_type(f.valueDisplayNames)",
         "std::list< std::string > *, std::map< std::string,std::string > *"},
        {"return K.KestrelHelper_isDevicePlugin(block('D'):getFactory():getPlugin()), "
         "K.KestrelHelper_isDevicePlugin(project:getFilterPlugin('BindingCheck'))",
         "true, false"},
        {"K.KestrelHelper_isDevicePlugin(nil)", "error: Error in KestrelHelper_isDevicePlugin (arg "
                                                "1), expected 'Bench::FilterPluginElement *' got "
                                                "'nil'"},
        {"return swig_equals(K.KestrelHelper_asElement(build:getDeviceBlock()), "
         "build:getDeviceBlockElement()), swig_type(build:getDeviceBlock())",
         "true, Weft::Core::Filter *"},
        {"return K.KestrelHelper_getDeviceType(K.KestrelHelper_asDeviceBlock(block('D'))), "
         "K.KestrelHelper_getDesignerBlockFromSourceFile(build:getDeviceBlock(), 'none.inc') == "
         "nil",
         "KXTEST, true"},
        {"K.KestrelHelper_getDeviceType(K.KestrelHelper_asDeviceBlock(block('S')))",
         "error: Invalid argument: The block 'S' is not a device block"},
    };
    // EXPECT_EQ goes on after a mismatch, so the snippet is added to the message to tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code), c.expected) << c.code;
}

// No conversion makes the containers the command queries fill.
TEST_F(KestrelToolbarModuleTest, OpaqueContainersRefuseTables)
{
    // Even an empty table is refused. In the getCommandBuildSummary row the first value is a real
    // map handle from getSensorOptions, so argument 2 is accepted and the error moves on to
    // argument 3, the string the call would fill.
    const struct
    {
        const char* code;
        const char* expected;
    } cases[] = {
        {"build:getEnvironment():getCommandIdeCfg({}, {}, {}, {})",
         "error: Error in Bench::BuildEnvironment::getCommandIdeCfg (arg 2), expected "
         "'std::map< std::string,std::string > const &' got 'table'"},
        {"build:getEnvironment():getCommandBuildSummary(build:getSensorOptions(), {}, {}, {})",
         "error: Error in Bench::BuildEnvironment::getCommandBuildSummary (arg 3), expected "
         "'std::string &' got 'table'"},
        {"K.BuildEnvironment_appendGlobalProjectVars({})",
         "error: Error in Bench::BuildEnvironment::appendGlobalProjectVars (arg 1), expected "
         "'std::map< std::string,std::string > &' got 'table'"},
        {"o.values = {}", "error: Error in Bench::SensorOption::values (arg 2), expected "
                          "'std::list< std::string > const &' got 'table'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code), c.expected) << c.code;
}

// What a script sets is what the tool bar reads: there is one model.
TEST_F(KestrelToolbarModuleTest, TheToolbarReadsWhatAScriptSet)
{
    // A snippet that returns nothing gives an empty text, whereas a raised error would show up
    // here. The test stops in that case, as the checks below depend on these four calls.
    ASSERT_EQ(run("build:setFirmwareName('one'); build:setDebug(true); "
                  "build:setSensorOption('acc', 'ON'); build:setFirmwareOption('rate', '50')"),
              "");
    const Bench::BuildConfiguration& configuration = *toolbar().getBuildConfiguration();
    EXPECT_EQ(configuration.getFirmwareName(), "one");
    EXPECT_TRUE(configuration.isDebug());
    // The fallback is empty, so ON can only come from the value the script stored.
    EXPECT_EQ(configuration.getSensorOption("acc", ""), "ON");
    EXPECT_EQ(configuration.getFirmwareOption("rate", ""), "50");
}

// Both programs are written as empty files, so being present in the folder is enough for the
// check. The jlink folder serves twice: it is refused as an Eclipse location and accepted as a
// J-Link one. An empty location is refused.
TEST_F(KestrelToolbarModuleTest, DebuggerLocationsAreCheckedOnTheFolder)
{
    const Bench::Testing::TemporaryFolder tools;
    tools.write(std::string("ide/") + Bench::BuildDebugger::EclipseProgram, "");
    tools.write(std::string("jlink/") + Bench::BuildDebugger::JLinkProgram, "");
    ASSERT_TRUE(_engine->execute("tools = '" + tools.path() + "'"));
    EXPECT_EQ(run("return K.BuildDebugger_checkEclipseLocation(tools .. 'ide'), "
                  "K.BuildDebugger_checkEclipseLocation(tools .. 'jlink'), "
                  "K.BuildDebugger_checkJLinkLocation(tools .. 'jlink'), "
                  "K.BuildDebugger_checkJLinkLocation('')"),
              "true, false, true, false");
}

// Another SDK makes the tool bar replace its configuration and environment:
// build is the new configuration, and handles to the old ones or to their
// parts raise instead of reading freed memory.
TEST_F(KestrelToolbarModuleTest, AnSdkSwitchReplacesBuildAndRefusesOldHandles)
{
    // cleanPath drops a trailing slash, so the parts join with a single one: a home of /tmp/kit/
    // gives /tmp/kit/devices/kxtest/2.0.0. The text must match exactly, because getSdkPath is
    // later compared with it plus a final slash.
    const std::string other =
        QDir::cleanPath(QString::fromStdString(_kit.getHome())).toStdString() +
        "/devices/kxtest/2.0.0";
    std::filesystem::create_directories(other);
    // The stream is a temporary that closes at the end of this statement, so the properties are on
    // disk before the device is pointed at the new SDK.
    std::ofstream(other + "/sdk.properties")
        << "version = 2\nsdk.version = 2.0\nsdk.device = kxtest\n"
        << KitOptions;
    // The handles must be taken before the switch and kept in Lua globals, since locals would end
    // with this chunk. They cover the configuration, its environment, an option, a container
    // inside that option and the option map.
    ASSERT_TRUE(_engine->execute("old = build; oldEnvironment = build:getEnvironment(); "
                                 "oldOption = o; oldValues = o.values; "
                                 "oldOptions = build:getSensorOptions()"));
    // What the test itself published goes with the environment, as the tool
    // bar takes back build.
    project().scriptContext().detachElement("o");
    project().scriptContext().detachElement("f");
    // Kept for comparing addresses; once the SDK property is set, the object behind it is gone and
    // must not be read.
    const Bench::BuildConfiguration* before = toolbar().getBuildConfiguration();

    // The replacement happens within this call, so the tool bar already returns the new
    // configuration on the next line.
    _device->getProperty("DeviceSdkName").set(other);
    Bench::BuildConfiguration* after = toolbar().getBuildConfiguration();
    ASSERT_NE(before, after);
    publish(after, "viaToolbar");
    // The new configuration needs the device again; what was given to the old one does not carry
    // over.
    after->initialize(_device);
    // A live option is the target for assigning oldValues, so that the error can only come from
    // the deleted source.
    publish(const_cast<Bench::FirmwareOption*>(
                toolbar().getBuildEnvironment()->findFirmwareOption("rate")),
            "fresh");
    // swig_type still answers for oldValues because the type is kept in the handle and the deleted
    // object is not touched. The assignment has to read the object, so it raises.
    const struct
    {
        std::string code;
        std::string expected;
    } cases[] = {
        {"return swig_equals(build, viaToolbar), swig_equals(build, old)", "true, false"},
        {"return build:getEnvironment():getSdkPath()", other + "/"},
        {"return old:getFirmwareName()", "error: Object was deleted"},
        {"return oldEnvironment:getDeviceType()", "error: Object was deleted"},
        {"return oldOption.name", "error: Object was deleted"},
        {"return swig_type(oldValues), pcall(function() fresh.values = oldValues end)",
         "std::list< std::string > *, false, Object was deleted"},
        {"K.BuildEnvironment_appendGlobalProjectVars(oldOptions)", "error: Object was deleted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code), c.expected) << c.code;
}

// Deriving from the base and not from the fixture above keeps that SetUp from loading Lua and
// adopting the device before the test begins.
class KestrelToolbarSymbolTest : public KestrelToolbarTest
{
};

TEST_F(KestrelToolbarSymbolTest, NoLuaEngineOrNoConfigurationLeavesBuildNil)
{
    // With no engine to ask yet, the absence of build is checked in the project's script context.
    adoptDevice();
    const auto& elements = project().scriptContext().getElements();
    EXPECT_EQ(elements.find("build"), elements.end());
    // Loading the engine's plug-in attaches it.
    loadLua();
    EXPECT_EQ(run("return swig_type(build)"), "Bench::BuildConfiguration *");
}

// The reverse case: the engine is there but no device has been adopted. Reading a global that was
// never set gives nil in Lua, so the comparison is true and raises nothing.
TEST_F(KestrelToolbarSymbolTest, ToolbarWithoutConfigurationLeavesBuildNil)
{
    loadLua();
    EXPECT_EQ(toolbar().tryGetDeviceElement(), nullptr);
    EXPECT_EQ(run("return build == nil"), "true");
}

} // namespace
} // namespace BindingTesting
