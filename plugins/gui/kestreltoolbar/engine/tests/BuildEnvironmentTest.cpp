// The SDK side of a build on fake kits: where the SDK, toolchain and default
// image are, the checks on sdk.properties, and the commands it declares.
#include "KestrelBuildFixture.h"

#include "Hub/SdkPropertiesReader.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <filesystem>

namespace Bench
{
namespace Testing
{

class BuildEnvironmentTest : public KestrelBuildFixture
{
};

TEST_F(BuildEnvironmentTest, ExtensionIsTakenFromTheImageFilter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "m0.bin"}, {"*bin", "bin"},      {"*.", "bin"},    {"*", "bin"},
        {".", "bin"},   {"m0.bin", "m0.bin"}, {"*.hex", "hex"}, {".hex", "hex"},
    };
    for (const auto& [filter, extension] : cases)
        EXPECT_EQ(extension, BuildEnvironment::normalizeFirmwareExtension(filter))
            << '"' << filter << '"';
}

TEST_F(BuildEnvironmentTest, WithoutSdkFolderTheKitDecides)
{
    GeneratorDouble generator("KX5170", "3.1.0-dev1");
    FakeKit kit("kx5170", "3.1.0-dev1");
    // Only files named *.<extension> count, the first by name.
    kit.writeImage("b.bin");
    kit.writeImage("a.bin");
    kit.writeImage("0.hex");
    std::filesystem::create_directories(kit.getSdkDir() + "bin/0.bin");

    const BuildEnvironment environment(&generator, kit.getHome(), "*.bin", "");
    EXPECT_EQ(kit.getHome() + "devices/kx5170/3.1.0-dev1/", environment.getSdkPath());
    EXPECT_EQ(kit.getHome() + "toolchain/linaro/", environment.getCompilerPath());
    EXPECT_EQ(kit.getSdkDir() + "bin/a.bin", environment.getDefaultFirmwarePath());
    EXPECT_TRUE(environment.isFlashAvailable());
    EXPECT_EQ("KX5170", environment.getDeviceType());
    EXPECT_EQ("3.1.0-dev1", environment.getVersion());
    EXPECT_EQ(nullptr, environment.getSdkProperties());
    EXPECT_FALSE(environment.isBuildAvailable());

    // A kit without images has nothing to flash.
    const BuildEnvironment hex(&generator, kit.getHome(), "*.m0", "");
    EXPECT_EQ("", hex.getDefaultFirmwarePath());
    EXPECT_FALSE(hex.isFlashAvailable());
}

TEST_F(BuildEnvironmentTest, SdkPropertiesSetExtensionImageAndFolder)
{
    _kit.writeImage("kit.bin");
    // A folder without sdk.properties: no reader, no error, the kit's image.
    const std::string elsewhere = _kit.getHome() + "mine/";
    std::filesystem::create_directories(elsewhere);
    const BuildEnvironment bare(&_generator, _kit.getHome(), "*.bin", elsewhere);
    EXPECT_EQ(nullptr, bare.getSdkProperties());
    EXPECT_EQ(_kit.getSdkDir(), bare.getSdkPath());
    EXPECT_EQ(_kit.getSdkDir() + "bin/kit.bin", bare.getDefaultFirmwarePath());

    // Its case does not matter; the suffix, as a filter or with its dot,
    // gives the bare extension that image names and file filters take.
    for (const char* suffix : {".hex", "*.hex"})
    {
        _kit.writeSdkProperties(std::string("sdk.fw-image-suffix = ") + suffix + "\n", "KX5199");
        EXPECT_EQ("hex", makeEnvironment("*.bin")->getFirmwareExtension()) << suffix;
    }
    _kit.writeSdkProperties("sdk.fw-image-suffix = *.bin\n", "KX5199");
    auto environment = makeEnvironment("*.bin");
    ASSERT_NE(nullptr, environment->getSdkProperties());
    EXPECT_EQ("bin", environment->getFirmwareExtension());
    EXPECT_EQ(_kit.getSdkDir(), environment->getSdkPath());
    EXPECT_EQ(_kit.getSdkDir() + "bin/kit.bin", environment->getDefaultFirmwarePath());
    // The image is looked for once, with the device block's extension.
    EXPECT_EQ("", makeEnvironment("*.hex")->getDefaultFirmwarePath());

    // A relative default image lies in the SDK; the SDK's variables apply.
    _kit.writeSdkProperties("sdk.var.IMAGES = images\n"
                            "sdk.fw-image-default.path = ${IMAGES}/fw.bin\n");
    EXPECT_EQ(_kit.getSdkDir() + "images/fw.bin", makeEnvironment()->getDefaultFirmwarePath());
    _kit.writeSdkProperties("sdk.fw-image-default.path = /opt/fw.bin\n");
    EXPECT_EQ("/opt/fw.bin", makeEnvironment()->getDefaultFirmwarePath());
}

TEST_F(BuildEnvironmentTest, SdkOfAnotherDeviceIsRefused)
{
    _kit.writeSdkProperties(
        "sdk.var.KESTREL_TEST_TOOL = x\nsdk.var.KESTREL_TEST_TOOL.export = true\n", "kx5170");
    EXPECT_EQ("SDK is not compatible with current device",
              TestSupport::failureOf<Poco::RuntimeException>([&] { makeEnvironment(); }));
    // The refused SDK's exports are gone with it.
    EXPECT_FALSE(Poco::Environment::has("KESTREL_TEST_TOOL"));
    // The reader's own errors come through.
    _kit.write("sdk.properties", "version = 3\nsdk.version = 1\nsdk.device = kx5199\n");
    EXPECT_EQ("Unsupported sdk.properties file format version.",
              TestSupport::failureOf<Poco::RuntimeException>([&] { makeEnvironment(); }));
}

TEST_F(BuildEnvironmentTest, CommandsAreReadFromTheirKeys)
{
    // Without a reader there are no commands.
    std::string program = "untouched", workingDir = "untouched";
    std::vector<std::string> arguments{"untouched"};
    {
        auto environment = makeEnvironment();
        EXPECT_FALSE(environment->getCommandBuildSummary({}, program, arguments, workingDir));
        EXPECT_FALSE(environment->getCommandIdeCfg({}, program, arguments, workingDir));
        EXPECT_FALSE(environment->getCommandIdeRun({}, program, arguments, workingDir));
        EXPECT_FALSE(environment->hasCustomIde());
        EXPECT_EQ("untouched", program);
    }

    _kit.writeSdkProperties("sdk.var.TOOLS = ${SDK_DIR}tools\n"
                            "sdk.command.build-summary.path = ${TOOLS}/summary\n"
                            "sdk.command.build-summary.arg.1 = ${_PROJECT_NAME_}\n"
                            "sdk.command.build-summary.arg.2 = --sizes\n"
                            "sdk.command.build-summary.arg.4 = ignored\n"
                            "sdk.command.build-summary.working-dir = build\n"
                            "sdk.command.ide-cfg.path = /opt/ide/configure\n"
                            "sdk.command.ide-cfg.working-dir = /opt/ide\n"
                            "sdk.command.ide-run.path = ide\n");
    auto environment = makeEnvironment();
    EXPECT_TRUE(environment->hasCustomIde());
    ASSERT_TRUE(environment->getCommandBuildSummary({{"_PROJECT_NAME_", "demo"}}, program,
                                                    arguments, workingDir));
    EXPECT_EQ(_kit.getSdkDir() + "tools/summary", program);
    EXPECT_EQ((std::vector<std::string>{"demo", "--sizes"}), arguments);
    EXPECT_EQ(_kit.getSdkDir() + "build/", workingDir);

    ASSERT_TRUE(environment->getCommandIdeCfg({}, program, arguments, workingDir));
    EXPECT_EQ("/opt/ide/configure", program);
    EXPECT_TRUE(arguments.empty());
    EXPECT_EQ("/opt/ide/", workingDir);

    // A relative program stays relative; the working folder is the current one.
    ASSERT_TRUE(environment->getCommandIdeRun({}, program, arguments, workingDir));
    EXPECT_EQ("ide", program);
    EXPECT_EQ(Poco::Path::current(), workingDir);

    EXPECT_EQ("Missing required property 'sdk.command.flash.path' in sdk.properties file",
              TestSupport::failureOf<Poco::RuntimeException>(
                  [&]
                  {
                      BuildEnvironment::getCommand(*environment->getSdkProperties(), "flash", {},
                                                   program, arguments, workingDir);
                  }));
}

TEST_F(BuildEnvironmentTest, ChipIdIsTheDeviceTypeWithoutItsPrefix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"kx5170", "5170"}, {"KX5130", "5130"}, {"hbx", "Chip ID not found"}};
    for (const auto& [type, expected] : cases)
    {
        _generator.setDeviceName(type);
        const BuildEnvironment environment(&_generator, _kit.getHome(), "", "");
        try
        {
            EXPECT_EQ(expected, environment.getChipID()) << type;
        }
        catch (const Poco::IllegalStateException& e)
        {
            EXPECT_EQ(expected, e.message()) << type;
        }
    }
    // Only the lower-case prefix makes a KX51xx device.
    const std::pair<const char*, bool> kx51xx[] = {
        {"kx5170", true}, {"kx5199", true}, {"KX5170", false}, {"kx5230", false}, {"hbx", false}};
    for (const auto& [type, expected] : kx51xx)
    {
        _generator.setDeviceName(type);
        EXPECT_EQ(expected, BuildEnvironment(&_generator, "", "", "").isKx51xxDevice()) << type;
    }
}

TEST_F(BuildEnvironmentTest, GlobalProjectVariablesAreFolders)
{
    Poco::Environment::set("BENCH_STARTUP_DIR", "/start/here");
    Poco::Environment::set("BENCH_WORKING_DIR", "");
    Hub::unsetEnvironmentVariable("BENCH_APPLICATION_DIR");
    Poco::Environment::set("BENCH_PROJECT_DIR", "/projects/");
    BuildEnvironment::VariableMap variables{{"BENCH_STARTUP_DIR", "old"}, {"OTHER", "kept"}};
    BuildEnvironment::appendGlobalProjectVars(variables);
    EXPECT_EQ((BuildEnvironment::VariableMap{{"BENCH_STARTUP_DIR", "/start/here/"},
                                             {"BENCH_WORKING_DIR", ""},
                                             {"BENCH_APPLICATION_DIR", ""},
                                             {"BENCH_PROJECT_DIR", "/projects/"},
                                             {"OTHER", "kept"}}),
              variables);
}

} // namespace Testing
} // namespace Bench
