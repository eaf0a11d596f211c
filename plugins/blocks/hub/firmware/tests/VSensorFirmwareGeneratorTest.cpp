// The framework's firmware generator on designers in a flow with a test
// device block and an accelerometer: the files it writes against committed
// golden files, its checks and limits, and the generated C put to two
// independent compilers against the hub's headers of the test designer SDK.
#include "Hub/VSensorFirmwareGenerator.h"
#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "HubTest/DeviceFixture.h"

#include "ProcessRun.h"
#include "TestSupport.h"
#include "Util/CIdentifier.h"
#include "Util/System/CodeTrust.h"
#include "WeftTest/ExpectFailure.h"

#include <Poco/DirectoryIterator.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace
{

const char* const kProject = "/generated";
const std::string kTestFolder = std::string(HUB_SOURCE_DIR) + "/firmware/tests/";

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The buffer lines of a wrapper, by index.
std::map<int, std::string> bufferOf(const std::string& wrapper)
{
    const std::string head = "\t\t_pDataConfig->buffer[";
    std::map<int, std::string> values;
    for (const std::string& line : linesOf(wrapper))
    {
        if (line.compare(0, head.size(), head) != 0)
            continue;
        const std::size_t close = line.find("] = ");
        values[std::stoi(line.substr(head.size()))] =
            line.substr(close + 4, line.size() - close - 5);
    }
    return values;
}

bool hasLine(const std::string& text, const std::string& line)
{
    const std::vector<std::string> lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An auxiliary designer on an id the sensor table has no name for.
class OffTableDesigner : public Hub::BlockAuxiliarySensorDesigner
{
public:
    explicit OffTableDesigner(const std::string& name) : BlockAuxiliarySensorDesigner(name) {}
    std::uint32_t getSensorId() const override { return 64; }
};

// The helpers are public for the tables of cases, which make their designers.
// The designers' code is only written here, never compiled or run: the
// project stays restricted while the flow lives.
class VSensorFirmwareGeneratorTest : public HubTest::DeviceFixture
{
public:
    VSensorFirmwareGeneratorTest()
    {
        Util::System::CodeTrust::restrict(kProject);
        freshFlow();
    }
    ~VSensorFirmwareGeneratorTest() override
    {
        harness.reset();
        Util::System::CodeTrust::trust(kProject);
    }

    // A new flow with the device and the accelerometer "S".
    void freshFlow()
    {
        harness.reset();
        harness = std::make_unique<BlockTest::BlockHarness>(
            std::make_unique<HubTest::DeviceTestPlugin>());
        HubTest::TestDeviceBlock& device = makeDevice();
        _accelerometer = &makeSensor("S");
        HubTest::link(device, *_accelerometer);
    }

    // A custom designer on "#<slot>", its one dependency fed by the
    // accelerometer when linked is true.
    Hub::BlockDesignerBase& custom(const std::string& name, int slot, bool linked = true,
                                   const std::string& format = "int32q16")
    {
        BlockTest::TestedBlock& block = harness->create("BlockCustomSensorDesigner", name);
        block.set("SensorID", std::to_string(slot));
        block.set("Format", format);
        if (linked)
            _accelerometer->getSensorHandlePin().addTarget(
                block.filter().getInputPin("sensorHandle#0"));
        return dynamic_cast<Hub::BlockDesignerBase&>(block.filter());
    }
    Hub::BlockDesignerBase& auxiliary(const std::string& name, int slot)
    {
        BlockTest::TestedBlock& block = harness->create("BlockAuxiliarySensorDesigner", name);
        block.set("SensorID", std::to_string(slot));
        return dynamic_cast<Hub::BlockDesignerBase&>(block.filter());
    }
    // Feeds the first dependency of designer from source.
    static void dependsOn(Hub::BlockDesignerBase& designer, Hub::BlockDesignerBase& source)
    {
        source.getOutputPin().addTarget(designer.getInputPin("sensorHandle#0"));
    }
    static void setCode(Hub::BlockDesignerBase& designer, const std::string& code)
    {
        designer.getImplCodeProperty().set(code);
    }

    void generate(const Hub::BlockDesignerList& designers)
    {
        _generator.generate(designers, _output.file(""), _files);
    }
    std::string output(const std::string& name) const { return readFile(_output.file(name)); }
    // The names of the files in the output folder.
    std::set<std::string> written() const
    {
        std::set<std::string> names;
        for (Poco::DirectoryIterator it(_output.file("")), end; it != end; ++it)
            names.insert(it.name());
        return names;
    }
    std::set<std::string> paths(const std::set<std::string>& names) const
    {
        std::set<std::string> result;
        for (const std::string& name : names)
            result.insert(_output.file(name));
        return result;
    }

    Hub::BlockSensor* _accelerometer = nullptr;
    Hub::VSensorFirmwareGenerator _generator;
    TestSupport::TempDir _output;
    Hub::FirmwareGeneratorBase::FileSet _files;
};

TEST_F(VSensorFirmwareGeneratorTest, WritesTheGoldenFiles)
{
    Hub::BlockDesignerBase& max = custom("Max", 0);
    setCode(max, "/* the user's code */\r\nstatic void init() {}");
    Hub::BlockDesignerBase& aux = auxiliary("Aux", 1);
    generate({&max, &aux});

    const std::set<std::string> names{"Aux.inc", "Aux_wrap.c", "Max.inc", "Max_wrap.c", "entry.c"};
    EXPECT_EQ(names, written());
    EXPECT_EQ(paths(names), _files);
    // The code exactly as the designer holds it.
    EXPECT_EQ("/* the user's code */\r\nstatic void init() {}", output("Max.inc"));
    EXPECT_EQ(aux.getImplCodeProperty().get(), output("Aux.inc"));
    for (const char* name : {"Max_wrap.c", "Aux_wrap.c", "entry.c"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(kTestFolder + "golden/" + name), output(name));
        EXPECT_EQ(std::string::npos, output(name).find('\r'));
    }

    const std::string maxWrapper = output("Max_wrap.c");
    EXPECT_EQ("/* Auto-generated source file with Veltrion Bench: do not edit! */",
              linesOf(maxWrapper).front());
    EXPECT_TRUE(hasLine(maxWrapper, "\t\t_pDataConfig->size = 13;"));
    EXPECT_EQ((std::map<int, std::string>{{0, "8"},
                                          {1, "'i'"},
                                          {2, "'n'"},
                                          {3, "'t'"},
                                          {4, "'3'"},
                                          {5, "'2'"},
                                          {6, "'q'"},
                                          {7, "'1'"},
                                          {8, "'6'"},
                                          {9, "3"},
                                          {10, "'M'"},
                                          {11, "'a'"},
                                          {12, "'x'"}}),
              bufferOf(maxWrapper));

    const std::string auxWrapper = output("Aux_wrap.c");
    EXPECT_TRUE(hasLine(auxWrapper, "\t\t_pDataConfig->size = 5;"));
    EXPECT_TRUE(hasLine(auxWrapper, "\t\t_pDataConfig->buffer[0] = 0;"));
    EXPECT_EQ((std::map<int, std::string>{{0, "0"}, {1, "3"}, {2, "'A'"}, {3, "'u'"}, {4, "'x'"}}),
              bufferOf(auxWrapper));
}

TEST_F(VSensorFirmwareGeneratorTest, ChecksRefuseBeforeAnythingIsWritten)
{
    using Self = VSensorFirmwareGeneratorTest;
    const struct
    {
        const char* what;
        std::function<Hub::BlockDesignerList(Self&)> designers;
        const char* kind;
        const char* message;
    } cases[] = {
        {"one id twice",
         [](Self& t) {
             return Hub::BlockDesignerList{&t.auxiliary("A", 1), &t.custom("B", 1)};
         },
         "Illegal state",
         "Conflict about sensor ID #50 ('B' and 'A' blocks are using the same ID)"},
        {"one C symbol twice",
         [](Self& t) {
             return Hub::BlockDesignerList{&t.auxiliary("a b", 0), &t.auxiliary("a-b", 1)};
         },
         "Syntax error",
         "Conflict about sensor function symbol 'a_b'  ('a-b' and 'a b' blocks are using the "
         "same C-symbol)"},
        {"a loop",
         [](Self& t)
         {
             Hub::BlockDesignerBase& a = t.custom("A", 0, false);
             Hub::BlockDesignerBase& b = t.custom("B", 1, false);
             dependsOn(a, b);
             dependsOn(b, a);
             return Hub::BlockDesignerList{&a, &b};
         },
         "Illegal state", "Cannot connect 'A' to 'B' (feedback links are not allowed)"},
        {"a custom designer reached twice",
         [](Self& t)
         {
             Hub::BlockDesignerBase& top = t.custom("Top", 0, false);
             Hub::BlockDesignerBase& base = t.custom("Base", 1);
             top.getProperty("SensorDependencies").deSerialize("2");
             dependsOn(top, base);
             base.getOutputPin().addTarget(top.getInputPin("sensorHandle#1"));
             return Hub::BlockDesignerList{&top, &base};
         },
         "Illegal state", "Cannot connect 'Base' to 'Top' (feedback links are not allowed)"},
        {"an unlinked dependency",
         [](Self& t) {
             return Hub::BlockDesignerList{&t.auxiliary("Aux", 1), &t.custom("A", 0, false)};
         },
         "Illegal state", "Missing dependency for the sensor 'A'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        freshFlow();
        _files = {"kept"};
        const Hub::BlockDesignerList designers = c.designers(*this);
        WeftTest::expectFailure([&] { generate(designers); }, c.kind, c.message);
        EXPECT_TRUE(written().empty());
        EXPECT_EQ(Hub::FirmwareGeneratorBase::FileSet{"kept"}, _files);
    }
}

// A failure while writing stops all; what was written stays.
TEST_F(VSensorFirmwareGeneratorTest, LaterFailuresLeaveWhatWasWritten)
{
    {
        SCOPED_TRACE("a custom dependency outside the list");
        Hub::BlockDesignerBase& b = custom("B", 1);
        Hub::BlockDesignerBase& a = custom("A", 0, false);
        dependsOn(a, b);
        WeftTest::expectFailure([&] { generate({&a}); }, "Illegal state",
                                "Cannot generate custom sensor 'A' because its dependency "
                                "sensor 'B' is missing");
        EXPECT_EQ((std::set<std::string>{"A.inc", "A_wrap.c"}), written());
        EXPECT_EQ(paths({"A.inc"}), _files);
        EXPECT_EQ("", output("A_wrap.c"));
    }
    {
        SCOPED_TRACE("a format over 59 characters");
        freshFlow();
        _files.clear();
        std::string format;
        for (int item = 0; item < 20; ++item)
            format += "u8 ";
        ASSERT_EQ(60u, format.size());
        Hub::BlockDesignerBase& max = custom("Max", 0, true, format);
        Hub::BlockDesignerBase& aux = auxiliary("Aux", 1);
        WeftTest::expectFailure(
            [&] {
                generate({&max, &aux});
            },
            "Out of range",
            "For Custom Sensor Designer 'Max', format data size out of "
            "range. (60 for Max 59)");
        EXPECT_EQ(paths({"Aux.inc", "Aux_wrap.c", "Max.inc"}), _files);
        const std::vector<std::string> lines = linesOf(output("Max_wrap.c"));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ("static void get_config(const void * data, uint16_t size)",
                  lines[lines.size() - 10]);
        EXPECT_EQ("\t\tvlt_shext_vsensor_config *_pDataConfig = (vlt_shext_vsensor_config*)data;",
                  lines.back());
        EXPECT_FALSE(Poco::File(_output.file("entry.c")).exists());
    }
    {
        SCOPED_TRACE("an id without a short name");
        freshFlow();
        _files.clear();
        OffTableDesigner off("Off");
        WeftTest::expectFailure([&] { generate({&off}); }, "Illegal state",
                                "Sensor ID #64 not supported in code generator");
        EXPECT_EQ(paths({"Off.inc"}), _files);
        EXPECT_NE(std::string::npos, output("Off_wrap.c").find("#include \"Off.inc\""));
    }
}

TEST_F(VSensorFirmwareGeneratorTest, LongNamesAndFormatsStopAtTheBufferEnd)
{
    const std::string name70(70, 'n');
    std::string format59;
    for (int item = 0; item < 19; ++item)
        format59 += "u8 ";
    format59 += "u8";
    ASSERT_EQ(59u, format59.size());
    const struct
    {
        const char* what;
        bool isCustom;
        std::string name;
        std::string format;
        std::string nameSize; // at its index
        int nameSizeIndex;
    } cases[] = {
        {"custom, long name", true, name70, "int32q16", "50", 9},
        {"auxiliary, long name", false, name70, "", "58", 1},
        {"custom, longest format", true, "Max", format59, "", 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        freshFlow();
        Hub::BlockDesignerBase& designer =
            c.isCustom ? custom(c.name, 0, true, c.format) : auxiliary(c.name, 0);
        generate({&designer});
        const std::string wrapper = output(c.name + "_wrap.c");
        EXPECT_TRUE(hasLine(wrapper, "\t\t_pDataConfig->size = 60;"));
        const std::map<int, std::string> buffer = bufferOf(wrapper);
        ASSERT_EQ(60u, buffer.size());
        EXPECT_EQ(59, buffer.rbegin()->first);
        EXPECT_EQ(std::to_string(c.format.size()), buffer.at(0));
        if (c.nameSizeIndex < 60)
        {
            EXPECT_EQ(c.nameSize, buffer.at(c.nameSizeIndex));
            EXPECT_EQ("'n'", buffer.at(59));
        }
        else
            EXPECT_EQ("'u'", buffer.at(58));
    }
}

// Bytes that cannot stand in a character constant as themselves are written
// as their values, so the record holds the name's bytes.
TEST_F(VSensorFirmwareGeneratorTest, CharactersThatNeedEscapingAreWrittenAsValues)
{
    const std::string name = "O'k\\\xc3\xa9";
    Hub::BlockDesignerBase& designer = auxiliary(name, 0);
    generate({&designer});
    EXPECT_EQ((std::map<int, std::string>{{0, "0"},
                                          {1, "6"},
                                          {2, "'O'"},
                                          {3, "39"},
                                          {4, "'k'"},
                                          {5, "92"},
                                          {6, "195"},
                                          {7, "169"}}),
              bufferOf(output(Util::toCIdentifier(name) + "_wrap.c")));
}

TEST_F(VSensorFirmwareGeneratorTest, NamesOrderAndTheSimpleOperations)
{
    const struct
    {
        const char* name;
        const char* file;
    } names[] = {{"My sensor 2", "My_sensor_2.inc"}, {"2nd", "_nd.inc"}};
    for (const auto& n : names)
        EXPECT_EQ(n.file, _generator.getIncludeFileName(auxiliary(n.name, 0)));

    Hub::BlockDesignerBase& alpha = auxiliary("alpha", 0);
    Hub::BlockDesignerBase& zeta = auxiliary("Zeta", 1);
    // A repeat next to itself counts once.
    generate({&alpha, &alpha, &zeta});
    EXPECT_EQ("/* Auto-generated source file with Veltrion Bench: do not edit! */\n"
              "\n"
              "extern void vext_Zeta_entry(void);\n"
              "extern void vext_alpha_entry(void);\n"
              "\n"
              "void vlt_shext_entry(void)\n"
              "{\n"
              "\tvext_Zeta_entry();\n"
              "\tvext_alpha_entry();\n"
              "}\n"
              "\n",
              output("entry.c"));

    EXPECT_STREQ("kx5170", _generator.getDeviceName());
    EXPECT_STREQ("3.1.0-dev1", _generator.getVersion());
    EXPECT_EQ("ACCELEROMETER", _generator.getSensorTypeName(1));
    EXPECT_EQ("", _generator.getSensorTypeName(64));
    EXPECT_EQ(10, _generator.getSensorTypeId("LINEAR_ACCELERATION"));
    EXPECT_EQ(0, _generator.getSensorTypeId("accelerometer"));
    EXPECT_EQ("Linear Acceleration", _generator.getSensorDisplayName(10));
    Hub::FirmwareGeneratorBase& base = _generator;
    std::string text;
    std::vector<std::string> list;
    WeftTest::expectFailure([&] { base.configureFirmware("fw", "1", "/tmp", {}, {}, {}, {}); },
                            "Not implemented", "VSensorFirmwareGenerator::configureFirmware()");
    WeftTest::expectFailure([&] { base.getFirmwareBuildCommand("fw", "/tmp", text, list, text); },
                            "Not implemented",
                            "VSensorFirmwareGenerator::getFirmwareBuildCommand()");
}

TEST_F(VSensorFirmwareGeneratorTest, AnEmptyListWritesOnlyTheEntry)
{
    generate({});
    EXPECT_EQ(paths({"entry.c"}), _files);
    EXPECT_EQ(std::set<std::string>{"entry.c"}, written());
    EXPECT_EQ("/* Auto-generated source file with Veltrion Bench: do not edit! */\n\n\n"
              "void vlt_shext_entry(void)\n{\n}\n\n",
              output("entry.c"));
    // A folder that is not there fails with the file's path.
    const std::string missing = _output.file("none");
    WeftTest::expectFailure([&] { _generator.generate({}, missing, _files); }, "File not found",
                            missing + "/entry.c");
}

// gcc for the desktop and the hub core's compiler, each on every generated
// file against the SDK the designers compile with, with implementations that
// define what the wrappers call.
TEST_F(VSensorFirmwareGeneratorTest, GeneratedFilesCompile)
{
    Hub::BlockDesignerBase& max = custom("Max", 0);
    setCode(max, "static void init(void) {}\n"
                 "static void subscribe_event(void) { default_subscribe(); }\n"
                 "static void unsubscribe_event(void) { default_unsubscribe(); }\n"
                 "static void period_event(uint32_t period) { default_set_period(period); }\n"
                 "static void accelerometer_data_event(uint32_t t, void* d, uint16_t l)\n"
                 "{ notify(t, d, l); }\n"
                 "static void accelerometer_period_event(uint32_t period) { (void)period; }\n");
    // Two dependencies: the accelerometer and the custom sensor Max.
    Hub::BlockDesignerBase& chain = custom("Chain d'\xc3\xa9t\xc3\xa9", 2, true, "f@3");
    chain.getProperty("SensorDependencies").deSerialize("2");
    max.getOutputPin().addTarget(chain.getInputPin("sensorHandle#1"));
    setCode(chain, "static void init(void) {}\n"
                   "static void subscribe_event(void) { default_subscribe(); }\n"
                   "static void unsubscribe_event(void) { default_unsubscribe(); }\n"
                   "static void period_event(uint32_t period) { default_set_period(period); }\n"
                   "static void accelerometer_data_event(uint32_t t, void* d, uint16_t l)\n"
                   "{ notify(t, d, l); }\n"
                   "static void accelerometer_period_event(uint32_t period) { (void)period; }\n"
                   "static void custom0_data_event(uint32_t t, void* d, uint16_t l)\n"
                   "{ notify(t, d, l); }\n"
                   "static void custom0_period_event(uint32_t period) { (void)period; }\n");
    Hub::BlockDesignerBase& aux = auxiliary("Aux", 1);
    setCode(aux, "static int init(void) { return 0; }\n"
                 "static void subscribe_event(void) {}\n"
                 "static void unsubscribe_event(void) {}\n"
                 "static void period_event(uint32_t period) { (void)period; }\n");
    generate({&max, &chain, &aux});
    EXPECT_NE(std::string::npos, output("Chain_d___t___wrap.c")
                                     .find("vlt_shext_vsensor_listener_attach(&listener_custom0, "
                                           "VSENSOR_ID_CUSTOM_0, &vext, "
                                           "vext_listener_custom0_callback)"));

    const std::string sdkHeaders = std::string(KX5170_DESIGNER_TEST_SDK) + "/sources";
    const std::vector<std::string> flags{
        "-fsyntax-only", "-std=c99", "-pedantic-errors", "-Wall", "-Wno-unused-function",
        "-Werror",       "-I",       sdkHeaders};
    const std::vector<std::vector<std::string>> compilers{
        {"gcc"}, {"arm-none-eabi-gcc", "-mcpu=cortex-m0", "-mthumb"}};
    for (const std::vector<std::string>& compiler : compilers)
    {
        ASSERT_TRUE(TestSupport::hasProgram(compiler[0])) << compiler[0];
        for (const std::string& path : _files)
        {
            if (path.size() < 2 || path.compare(path.size() - 2, 2, ".c") != 0)
                continue;
            std::vector<std::string> arguments(compiler.begin() + 1, compiler.end());
            arguments.insert(arguments.end(), flags.begin(), flags.end());
            arguments.push_back(path);
            const TestSupport::ProcessResult result =
                TestSupport::runProcess(compiler[0], arguments, _output.file(""));
            EXPECT_EQ(0, result.status) << compiler[0] << " " << path << "\n" << result.output;
        }
    }
}

} // namespace
