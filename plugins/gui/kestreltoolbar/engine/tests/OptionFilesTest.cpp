// The firmware and sensor options of an SDK: which files are read in which
// order, the format version, the value rules of both option classes and
// every error of the reading.
#include "KestrelBuildFixture.h"

#include "Bench/Testing/WarningCapture.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <sstream>

namespace Bench
{
namespace Testing
{

class OptionFilesTest : public KestrelBuildFixture
{
protected:
    GeneratorDouble _otherVersion{"kx5199", "2.0.0"};

    // Options parsed from property lines as the combined configuration gives them.
    std::unique_ptr<BuildEnvironment> parse(const std::string& lines)
    {
        std::istringstream in("fw-config.version = 1\n" + lines);
        Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> configuration(
            new Poco::Util::PropertyFileConfiguration(in));
        auto environment = makeEnvironment();
        environment->parseOptions(*configuration);
        return environment;
    }
    // "<kind>: <message>" of what parsing the lines raises.
    std::string parseFailure(const std::string& lines)
    {
        try
        {
            parse(lines);
        }
        catch (const Poco::Exception& e)
        {
            return e.displayText();
        }
        return "(no failure)";
    }
    static std::string values(const SensorOption::ValueList& list)
    {
        std::string text;
        for (const std::string& value : list)
            text += "[" + value + "]";
        return text;
    }
};

TEST_F(OptionFilesTest, FilesAreLayeredInPatternThenNameOrder)
{
    _kit.writeSdkProperties("fw-config.version = 1\nfw-config.sensor.S.values = sdk\n");
    _kit.write("sources/zSensorConfig.properties", "sensor.S.values = sources\n"
                                                   "sensor.P1.values = sources\n");
    _kit.write("aSensorConfig.properties", "sensor.P1.values = rootA\nsensor.P2.values = rootA\n");
    _kit.write("zSensorConfig.properties", "sensor.P2.values = rootZ\n");
    _kit.write("AAconfig.properties", "sensor.P2.values = aa\nsensor.P3.values = aa\n"
                                      "kx.sensor.P4.values = kx\n"
                                      "sensor.P5.values = plain\nkx.sensor.P5.values = kx\n");
    _kit.write("bsensorconfig.PROPERTIES", "sensor.P6.values = caseless\n");
    _kit.write("notes.properties", "sensor.P7.values = never\n");

    const auto environment = loadEnvironment();
    EXPECT_TRUE(environment->isBuildAvailable());
    std::string found;
    for (const auto& [id, option] : environment->getSensorOptionMap())
        found += id + "=" + option.defaultValue + " ";
    EXPECT_EQ("P1=sources P2=rootA P3=aa P4=kx P5=plain P6=caseless S=sdk ", found);
}

TEST_F(OptionFilesTest, WithoutVersionThereAreNoOptions)
{
    _kit.write("kitSensorConfig.properties", "sensor.A.values = ON\nfw.F.values = 1\n");
    const auto environment = loadEnvironment();
    EXPECT_TRUE(environment->isBuildAvailable());
    EXPECT_TRUE(environment->getSensorOptionMap().empty());
    EXPECT_TRUE(environment->getFirmwareOptionMap().empty());

    // Versions that equal 1.0.0 once the patch goes are accepted.
    const std::pair<const char*, bool> versions[] = {
        {"1", true}, {"1.0.5", true}, {"1.0", true}, {"1.1", false}, {"2", false}, {"one", false}};
    for (const auto& [version, accepted] : versions)
    {
        const std::string failure = parseFailure(std::string("fw-config.version = ") + version);
        EXPECT_EQ(accepted ? std::string("(no failure)")
                           : std::string("Bad data format: Unexpected value for fw-config.version: "
                                         "Expected '1', got '") +
                                 version + "'.",
                  failure)
            << version;
    }
}

TEST_F(OptionFilesTest, SensorOptionValueRules)
{
    const auto environment = parse("fw-config.sensor.bool.values = OFF;ON\n"
                                   "fw-config.sensor.bool.default = ON\n"
                                   "fw-config.sensor.off.values = OFF;ON\n"
                                   "fw-config.sensor.off.default = OFF\n"
                                   "fw-config.sensor.level.values = LOW;HIGH\n"
                                   "fw-config.sensor.fixed.values = ON\n"
                                   "fw-config.sensor.lonely.values = OFF\n"
                                   "fw-config.sensor.rate.values = NO;10;50\n"
                                   "fw-config.sensor.rate.default = 50\n"
                                   "fw-config.sensor.spaced.values =  a ; ;b ;;c  \n");
    struct Case
    {
        const char* id;
        const char* values;
        bool fixed, optional, boolean;
        const char* enabled;
    };
    const Case cases[] = {
        {"bool", "[OFF][ON]", false, true, true, "ON"},
        {"off", "[OFF][ON]", false, true, true, "ON"},
        {"level", "[LOW][HIGH]", false, false, false, "LOW"},
        {"fixed", "[ON]", true, false, false, "ON"},
        // The only value is a false word: the default, not past the list.
        {"lonely", "[OFF]", true, false, false, "OFF"},
        {"rate", "[NO][10][50]", false, true, false, "50"},
        {"spaced", "[a][b][c]", false, false, false, "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const SensorOption* option = environment->findSensorOption(c.id);
        ASSERT_NE(nullptr, option);
        EXPECT_EQ(c.values, values(option->values));
        EXPECT_EQ(c.fixed, option->isFixed());
        EXPECT_EQ(c.optional, option->isOptional());
        EXPECT_EQ(c.boolean, option->isBoolean());
        EXPECT_EQ(c.enabled, option->getEnabledValue());
        EXPECT_EQ(option->values.front(), option->getDisabledValue());
        EXPECT_TRUE(option->isFake());
    }
    EXPECT_FALSE(SensorOption::asBoolean("OFF"));
    EXPECT_FALSE(SensorOption::asBoolean("DISABLED"));
    EXPECT_TRUE(SensorOption::asBoolean("off"));
    EXPECT_FALSE(environment->findSensorOption("BOOL"));
}

TEST_F(OptionFilesTest, SensorOptionKeys)
{
    WarningCapture warnings;
    const auto environment =
        parse("fw-config.sensor.acc.values = OFF;ON\n"
              "fw-config.sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
              "fw-config.sensor.acc.type.definition = CFG_ACC\n"
              "fw-config.sensor.acc.visible = yes\n"
              "fw-config.sensor.acc.default = MAYBE\n"
              "fw-config.sensor.acc.depends = base\n"
              "fw-config.sensor.base.values = ON\n"
              "fw-config.sensor.base.name = Base sensor\n"
              "fw-config.sensor.game.values = OFF;ON\n"
              "fw-config.sensor.game.type.vsensor = VSENSOR_ID_GAME_ROTATION_VECTOR\n"
              "fw-config.sensor.game.depends = acc; base\n");
    const SensorOption& acc = *environment->findSensorOption("acc");
    EXPECT_EQ("CFG_ACC", acc.defName);
    EXPECT_FALSE(acc.isFake());
    EXPECT_TRUE(acc.visible);
    EXPECT_EQ(1, acc.sensorType);
    // A default that is no value falls back to the first, with a warning.
    EXPECT_EQ("OFF", acc.defaultValue);
    EXPECT_EQ(std::vector<std::string>{"Wrong default value for sensor option acc"},
              warnings.texts);
    // Texts of the sensor type come from the generator.
    EXPECT_EQ("Accelerometer", acc.getDisplayName());
    EXPECT_EQ("ACCELEROMETER", acc.getSensorTypeName());
    const SensorOption& base = *environment->findSensorOption("base");
    EXPECT_EQ("Base sensor", base.getDisplayName());
    EXPECT_EQ("", base.getSensorTypeName());
    EXPECT_FALSE(base.visible);

    EXPECT_EQ(&acc, environment->findSensorOptionByType(1));
    EXPECT_EQ(nullptr, environment->findSensorOptionByType(4));
    const SensorOption& game = *environment->findSensorOption("game");
    EXPECT_EQ((SensorOption::SensorOptionSet{&acc, &base}), game.dependencies);
    SensorOption::SensorOptionSet all;
    BuildEnvironment::collectDependencies(game, all);
    EXPECT_EQ((SensorOption::SensorOptionSet{&acc, &base}), all);
    all.clear();
    BuildEnvironment::collectDependencies(acc, all);
    EXPECT_EQ(SensorOption::SensorOptionSet{&base}, all);
}

TEST_F(OptionFilesTest, FirmwareOptionValueRules)
{
    const auto environment = parse("fw-config.fw.sleep.type.definition = CFG_SLEEP\n"
                                   "fw-config.fw.sleep.name = Deep sleep\n"
                                   "fw-config.fw.sleep.info = Saves power\n"
                                   "fw-config.fw.sleep.values = 0;1\n"
                                   "fw-config.fw.sleep.values.false = 0\n"
                                   "fw-config.fw.sleep.value.1.name = On\n"
                                   "fw-config.fw.mode.type.definition = CFG_MODE\n"
                                   "fw-config.fw.mode.name = Mode\n"
                                   "fw-config.fw.mode.values = A;B\n"
                                   "fw-config.fw.mode.values.default = B\n"
                                   "fw-config.fw.never.type.definition = CFG_NEVER\n"
                                   "fw-config.fw.never.name = Never\n"
                                   "fw-config.fw.never.values = 0\n"
                                   "fw-config.fw.never.values.false = 0\n");
    const FirmwareOption& sleep = *environment->findFirmwareOption("sleep");
    EXPECT_EQ("CFG_SLEEP", sleep.defName);
    EXPECT_EQ("Deep sleep", sleep.displayName);
    EXPECT_EQ("Saves power", sleep.description);
    EXPECT_EQ("0", sleep.defaultValue);
    EXPECT_EQ("1", sleep.getEnabledValue());
    EXPECT_FALSE(sleep.asBoolean("0"));
    EXPECT_EQ("On", sleep.getValueDisplayName("1"));
    EXPECT_EQ("0", sleep.getValueDisplayName("0"));

    const FirmwareOption& mode = *environment->findFirmwareOption("mode");
    EXPECT_EQ("", mode.description);
    EXPECT_EQ("B", mode.getEnabledValue());
    EXPECT_TRUE(mode.asBoolean("A"));
    // Every value is the false one: the default.
    EXPECT_EQ("0", environment->findFirmwareOption("never")->getEnabledValue());
    EXPECT_EQ(nullptr, environment->findFirmwareOption("MODE"));
}

TEST_F(OptionFilesTest, EveryReadingErrorIsNamed)
{
    const std::string fw = "fw-config.fw.F.type.definition = CFG_F\nfw-config.fw.F.name = F\n";
    const std::pair<std::string, std::string> cases[] = {
        {"fw-config.sensor.A.values = ;\n", "Illegal state: Missing values for sensor option 'A'"},
        {"fw-config.sensor.A.name = a\n", "Not found: fw-config.sensor.A.values"},
        {"fw-config.sensor.A.values = ON\nfw-config.sensor.A.type.vsensor = VSENSOR_ID_BOGUS\n",
         "Bad data format: Unknown sensor-type 'BOGUS'"},
        {"fw-config.sensor.A.values = ON\nfw-config.sensor.A.depends = X\n",
         "Not found: Cannot find dependency sensor option 'X'"},
        // Reported on the first option of the cycle, by its display name;
        // C only depends on it.
        {"fw-config.sensor.C.values = ON\nfw-config.sensor.C.depends = A\n"
         "fw-config.sensor.A.values = ON\nfw-config.sensor.A.depends = B\n"
         "fw-config.sensor.A.name = Alpha\n"
         "fw-config.sensor.B.values = ON\nfw-config.sensor.B.depends = A\n",
         "Illegal state: Cyclic-redundancy on sensor option 'Alpha'"},
        {"fw-config.sensor.A.values = ON\nfw-config.sensor.A.depends = B\n"
         "fw-config.sensor.B.values = ON\nfw-config.sensor.B.depends = C\n"
         "fw-config.sensor.C.values = ON\nfw-config.sensor.C.depends = B\n",
         "Illegal state: Cyclic-redundancy on sensor option 'B'"},
        {fw + "fw-config.fw.F.values = ; ;\n",
         "Illegal state: Missing values for firmware option 'F'"},
        {fw + "fw-config.fw.F.values = 0;1\nfw-config.fw.F.values.false = off\n",
         "Not found: Unknown false value 'off' about firmware option 'F'"},
        {"fw-config.fw.F.name = F\nfw-config.fw.F.values = 1\n",
         "Not found: fw-config.fw.F.type.definition"},
        {"fw-config.fw.F.type.definition = CFG_F\nfw-config.fw.F.values = 1\n",
         "Not found: fw-config.fw.F.name"},
        {fw, "Not found: fw-config.fw.F.values"},
    };
    for (const auto& [lines, expected] : cases)
        EXPECT_EQ(expected, parseFailure(lines)) << lines;

    // A kit with neither sdk.properties nor option files, then without the
    // SDK folder: the refusal names the device and where it looked.
    const std::string sdk = _kit.getSdkDir();
    const std::string noOptions =
        "No configuration found for this device: kx5199 1.0.0 has no sdk.properties and no "
        "*SensorConfig.properties, *config.properties or *Config.properties in " +
        sdk + "sources/ or " + sdk;
    const std::string noFolder = "No configuration found for this device: kx5199 2.0.0 has no "
                                 "SDK folder in the kit: " +
                                 _kit.getHome() + "devices/kx5199/2.0.0/ does not exist";
    const std::pair<std::unique_ptr<BuildEnvironment>, std::string> kits[] = {
        {makeEnvironment(), noOptions},
        {std::make_unique<BuildEnvironment>(&_otherVersion, _kit.getHome(), "*.bin", ""), noFolder},
    };
    for (const auto& [kit, refusal] : kits)
        EXPECT_EQ(refusal,
                  TestSupport::failureOf<Poco::NotFoundException>([&] { kit->loadOptions(); }));
    const std::unique_ptr<BuildEnvironment>& environment = kits[0].first;
    EXPECT_FALSE(environment->isBuildAvailable());

    // A failed loading reads again once the files are mended.
    _kit.write("kitSensorConfig.properties", "version = 1\nsensor.A.values = ;\n");
    EXPECT_THROW(environment->loadOptions(), Poco::IllegalStateException);
    EXPECT_FALSE(environment->isBuildAvailable());
    _kit.write("kitSensorConfig.properties", "version = 1\nsensor.A.values = ON\n");
    environment->loadOptions();
    EXPECT_TRUE(environment->isBuildAvailable());
    EXPECT_EQ("ON", environment->findSensorOption("A")->defaultValue);
}

} // namespace Testing
} // namespace Bench
