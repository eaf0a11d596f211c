// A build of the current project: names and their checks, the folders the
// build uses, and what initialize reads from a project with the test device
// plug-in.
#include "KestrelBuildFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterGroupElement.h"
#include "Hub/BlockDesignerBase.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <fstream>

namespace Bench
{
namespace Testing
{

// Adds two shortcuts to the shared fixture, whose _kx holds the project and _kit the files of the
// kit. Tests write kit files before making the environment that is to read them.
class BuildConfigurationTest : public KxTestFixture
{
protected:
    // The project saved as <folder>/<name>.flow.
    void saveAs(const std::string& folder, const QString& name)
    {
        _kx.project().setPath(QString::fromStdString(folder));
        _kx.project().setFileName(name);
    }
    static Hub::BlockDesignerBase* designerOf(const FilterElement* element)
    {
        // Null when the element's engine block is not a designer, so such a mix-up shows up as a
        // failed expectation.
        return dynamic_cast<Hub::BlockDesignerBase*>(element->getInternalFilter());
    }
};

TEST_F(BuildConfigurationTest, NamesAreFormattedAndChecked)
{
    // Each byte outside the allowed set becomes one underscore, so the accented letter, two bytes
    // in UTF-8, gives two. In the first name the space and the parenthesis before the 2 also give
    // two. Names are cut at 60 characters.
    const std::pair<std::string, std::string> formats[] = {
        {"My Project (2)", "My_Project__2_"},
        {std::string(70, 'a'), std::string(60, 'a')},
        {"caf\xc3\xa9", "caf__"},
        {"ok-name_1", "ok-name_1"},
    };
    for (const auto& [text, expected] : formats)
        EXPECT_EQ(expected, BuildConfiguration::formatName(text)) << text;

    // The same text also reports a name that is too long, as the case of 61 characters shows.
    const std::string nameRule = "Firmware name can only contain alpha-numeric characters "
                                 "(letters, numbers), dashes (-) and underscores (_).";
    const std::string suffixRule = "Firmware suffix can only contain alpha-numeric characters "
                                   "(letters, numbers), dashes (-) and underscores (_).";
    struct Case
    {
        bool name; // else suffix
        std::string text;
        std::string error; // empty: accepted
    };
    // The pairs sit on both sides of the limits: 60 and 61 characters for a name, 7 and 8 for a
    // suffix. A leading dash is refused for a name but accepted for a suffix.
    const Case cases[] = {
        {true, std::string(60, 'x'), ""},
        {true, std::string(61, 'x'), nameRule},
        {true, "my fw", nameRule},
        {true, "", "Firmware name is empty"},
        {true, "a-b_C9", ""},
        // A tool would read it as an option.
        {true, "-wrapper", "Firmware name cannot begin with a dash (-)"},
        {false, "-rc1", ""},
        {false, "v1-2_X", ""},
        {false, "1234567", ""},
        {false, "12345678", suffixRule},
        {false, "v1.2", suffixRule},
        {false, "", "Firmware suffix is empty"},
    };
    for (const Case& c : cases)
    {
        // The checks return true or throw, so the expectations inside matter only for accepted
        // texts; a refused one leaves the lambda by its exception.
        const auto check = [&]
        {
            if (c.name)
                EXPECT_TRUE(BuildConfiguration::checkFirmwareName(c.text));
            else
                EXPECT_TRUE(BuildConfiguration::checkFirmwareSuffix(c.text));
        };
        // An accepted text must produce the "(no failure)" answer, so an unexpected exception
        // fails the case with its own message.
        EXPECT_EQ(c.error.empty() ? "(no failure)" : c.error,
                  TestSupport::failureOf<Poco::SyntaxException>(check))
            << c.text;
    }
}

// One configuration is asked again after each change of the file name, so a default name stored at
// construction would fail here.
TEST_F(BuildConfigurationTest, DefaultNameFollowsTheProject)
{
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    // This project has not been given a file name yet.
    EXPECT_EQ("new-project", BuildConfiguration::getDefaultFirmwareName());
    EXPECT_EQ("new-project", configuration.getFirmwareName());

    _kx.project().setFileName("My Project (2)");
    EXPECT_EQ("My_Project__2_", configuration.getFirmwareName());
    // The default name chosen keeps following; another name stays.
    configuration.setFirmwareName("My_Project__2_");
    _kx.project().setFileName("renamed");
    EXPECT_EQ("renamed", configuration.getFirmwareName());
    // This differs from the default at that moment, "renamed", and so counts as the user's own
    // choice.
    configuration.setFirmwareName("mine");
    _kx.project().setFileName("again");
    EXPECT_EQ("mine", configuration.getFirmwareName());
}

TEST_F(BuildConfigurationTest, FoldersFollowTheProjectFile)
{
    TemporaryFolder work;
    _kit.writeSdkProperties();
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    // Set after the configuration was built: the paths must be worked out when asked for. The
    // temporary folder's path ends with a slash, which is why names are appended to it directly.
    saveAs(work.path(), "demo");
    EXPECT_EQ(work.path() + "demo-build", configuration.getBuildDirPath());
    EXPECT_EQ(work.path() + "demo-build/bin/", configuration.getBinaryDirPath());
    EXPECT_EQ(work.path() + "demo-build/bin/demo.bin", configuration.getBuildFirmwarePath());

    // The image's size, 0 while there is none.
    EXPECT_EQ(0, configuration.getTemporaryImageSize());
    std::filesystem::create_directories(work.path() + "demo-build/bin");
    // The size is taken from the .tmp file in the binary folder, not from the .bin. The unnamed
    // stream closes at the end of this statement, so the 1234 bytes are on disk before the size is
    // asked for.
    std::ofstream(work.path() + "demo-build/bin/demo.tmp") << std::string(1234, 'x');
    EXPECT_EQ(1234, configuration.getTemporaryImageSize());

    // The SDK may name the output folder, relative to the build folder.
    const std::pair<const char*, std::string> outputs[] = {
        {"${_PROJECT_SOURCE_DIR_}/out", work.path() + "demo-build/out/"},
        {"images/${_PROJECT_NAME_}", work.path() + "demo-build/images/demo/"},
        {"/opt/images", "/opt/images/"},
    };
    // The source folder variable stands for the build folder, demo-build, not for the folder of
    // the project file. A relative value is joined to the build folder, an absolute one is kept,
    // and each result ends with a slash.
    for (const auto& [value, expected] : outputs)
    {
        // A new environment follows for each value, so nothing read for the previous one can
        // answer.
        _kit.writeSdkProperties(std::string("sdk.project.output-dir = ") + value + "\n");
        const auto withOutput = makeEnvironment();
        EXPECT_EQ(expected, BuildConfiguration(withOutput.get()).getBinaryDirPath()) << value;
    }
}

// The project is not saved here, so there is no project folder to build beside and the system's
// temporary folder is used instead.
TEST_F(BuildConfigurationTest, EachConfigurationHasATemporaryFolderOfItsOwn)
{
    const auto environment = makeEnvironment();
    // Declared outside the block because the paths are needed after both configurations are
    // destroyed.
    QString first, second;
    {
        BuildConfiguration one(environment.get());
        BuildConfiguration two(environment.get());
        first = QString::fromStdString(one.getBuildDirPath());
        second = QString::fromStdString(two.getBuildDirPath());
        EXPECT_NE(first, second);
        for (const QString& folder : {first, second})
        {
            const QFileInfo info(folder);
            EXPECT_TRUE(info.isDir()) << folder.toStdString();
            // Both sides are resolved, so a temporary folder reached through a symbolic link still
            // compares equal.
            EXPECT_EQ(QDir(QDir::tempPath()).canonicalPath(), info.canonicalPath());
            // fileName() is empty for a path that ends with a slash, so this also requires the
            // temporary build path to have none.
            EXPECT_TRUE(info.fileName().startsWith("bench-build_")) << folder.toStdString();
        }
        // A file left in the folder means that it can only go by a recursive removal.
        std::ofstream(first.toStdString() + "/left.c") << "int x;";
    }
    // The destructors have run by now, and they own the removal of the folders.
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
}

// Cleaning deletes a folder whose path comes from the SDK's properties, so the test pins down
// which paths are refused.
TEST_F(BuildConfigurationTest, OnlyAnOutputFolderInsideTheBuildFolderIsCleaned)
{
    TemporaryFolder work;
    saveAs(work.path(), "demo");
    const std::string kept = work.path() + "elsewhere/";
    std::filesystem::create_directories(kept);
    std::ofstream(kept + "keep.bin") << "mine";
    // True marks a folder that may be removed. The build folder itself does not count as inside,
    // and the last value begins with the build folder but leaves it through "..", so comparing the
    // beginnings of the paths would not be enough.
    const std::pair<std::string, bool> outputs[] = {
        {"${_PROJECT_SOURCE_DIR_}/out", true},
        {kept, false},
        {"${_PROJECT_SOURCE_DIR_}", false},
        {"${_PROJECT_SOURCE_DIR_}/../elsewhere", false},
    };
    for (const auto& [value, removed] : outputs)
    {
        SCOPED_TRACE(value);
        _kit.writeSdkProperties("sdk.project.output-dir = " + value + "\n");
        const auto environment = makeEnvironment();
        const BuildConfiguration configuration(environment.get());
        const std::string output = configuration.getBinaryDirPath();
        // Created for the refused values too, so that a wrong deletion would have something to
        // destroy.
        std::filesystem::create_directories(output);
        std::ofstream(output + "keep.bin") << "mine";
        if (removed)
        {
            configuration.cleanBinaryDir();
            EXPECT_FALSE(std::filesystem::exists(output));
            // Missing: nothing to do.
            EXPECT_NO_THROW(configuration.cleanBinaryDir());
            continue;
        }
        // The message names the folder exactly as getBinaryDirPath returns it.
        EXPECT_EQ("Refusing to delete '" + output + "': it is not inside the build directory",
                  TestSupport::failureOf<Poco::IllegalStateException>(
                      [&] { configuration.cleanBinaryDir(); }));
        // The refusal has to come before anything is deleted, not halfway through.
        EXPECT_TRUE(std::filesystem::exists(output + "keep.bin"));
    }
}

// Follows one configuration through repeated calls of initialize; each step starts from the state
// the previous one left, so their order matters.
TEST_F(BuildConfigurationTest, InitializeReadsTheDeviceAndTheProject)
{
    // The gyro option has two values that mean on and names the second as default, so HIGH in the
    // result shows that the default wins over LOW, the first of them.
    _kit.write("kitSensorConfig.properties",
               "version = 1\n"
               "sensor.acc.values = OFF;ON\nsensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
               "sensor.gyro.values = OFF;LOW;HIGH\nsensor.gyro.default = HIGH\n"
               "sensor.gyro.type.vsensor = VSENSOR_ID_GYROSCOPE\n"
               "sensor.game.values = OFF;ON\n"
               "sensor.game.type.vsensor = VSENSOR_ID_GAME_ROTATION_VECTOR\n");
    FilterElement* device = this->device(_kx.main());
    FilterElement* acc = _kx.add(_kx.main(), "Acc", "TestSensor");
    FilterElement* gyro = _kx.add(_kx.main(), "Gyro", "TestSensor");
    // Makes this second TestSensor count for the gyro option; the first keeps the type it was
    // created with and counts for acc. A property of another type would make the reference cast
    // throw.
    dynamic_cast<const Weft::Core::ValueProperty<unsigned int>&>(
        KxTestProject::engine(gyro).getProperty("SensorType"))
        .set(4);
    FilterElement* custom = _kx.add(_kx.main(), "Custom", "CustomSensorDesigner");
    FilterElement* aux = _kx.add(_kx.main(), "Aux", "AuxiliarySensorDesigner");
    // The custom designer is left out on purpose: it is reached only through the accelerometer's
    // handle pin, linked next.
    for (FilterElement* block : {acc, gyro, aux})
        KxTestProject::linkDevice(device, block);
    KxTestProject::link(acc, "sensorHandle", custom, "sensorHandle#0");
    // Embeddable groups anywhere in the project, nested in plain ones too.
    EmbeddableGroupElement* first = _kx.main()->createEmbeddableGroup("First");
    // In the other flow and inside a plain group, so the search must cover both flows and go down
    // into groups.
    FilterGroupElement* plain = _kx.other()->createGroup("Plain");
    EmbeddableGroupElement* second = plain->createEmbeddableGroup("Second");

    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    // No block in the project uses this sensor, so the ON expected below can only be this value,
    // kept by initialize.
    configuration.setSensorOption("game", "ON");
    configuration.initialize(device);
    EXPECT_TRUE(configuration.isInitialized());
    EXPECT_EQ(&KxTestProject::engine(device), configuration.getDeviceBlock());
    // Used sensors switch their options on; others keep their values.
    EXPECT_EQ((BuildConfiguration::OptionValueMap{{"acc", "ON"}, {"gyro", "HIGH"}, {"game", "ON"}}),
              configuration.getSensorOptions());
    const BuildConfiguration::BlockDesignerList designers = configuration.getDesignerBlocks();
    // One designer came through a sensor and one straight from the device; both start out
    // selected.
    EXPECT_EQ(2u, designers.size());
    for (const FilterElement* designer : {custom, aux})
        EXPECT_TRUE(configuration.isDesignerBlockSelected(designerOf(designer)));
    EXPECT_EQ(designers, configuration.getSelectedDesignerBlocks());
    EXPECT_EQ((BuildConfiguration::EmbeddableGroupList{first, second}),
              configuration.getGroupsEmbeddable());
    EXPECT_EQ(configuration.getGroupsEmbeddable(), configuration.getSelectedGroupsEmbeddable());
    // What is left when neither the configuration nor the device block has been given a suffix.
    EXPECT_EQ("custom", configuration.getFirmwareSuffix());

    // The same element again keeps what the user changed.
    configuration.clearSelectedDesignerBlocks();
    configuration.clearSelectedGroupsEmbeddable();
    // The accelerometer is still in use, so reading the project again would switch this back to
    // ON.
    configuration.setSensorOption("acc", "OFF");
    configuration.setFirmwareSuffix("v2");
    configuration.initialize(device);
    EXPECT_TRUE(configuration.getSelectedDesignerBlocks().empty());
    EXPECT_TRUE(configuration.getSelectedGroupsEmbeddable().empty());
    EXPECT_EQ("OFF", configuration.getSensorOption("acc", "?"));

    // Designers and groups gone since are dropped, also from the selections,
    // which keep the user's choice for the others; a new group comes selected.
    configuration.addSelectedDesignerBlock(designerOf(custom));
    // Selected again so that its disappearance from the selection can be seen after the block is
    // removed.
    configuration.addSelectedDesignerBlock(designerOf(aux));
    configuration.addSelectedGroupEmbeddable(first);
    configuration.addSelectedGroupEmbeddable(second);
    EmbeddableGroupElement* third = _kx.main()->createEmbeddableGroup("Third");
    _kx.main()->removeGroup(first);
    _kx.main()->removeFilter(aux);
    configuration.initialize(device);
    EXPECT_EQ(BuildConfiguration::BlockDesignerList{designerOf(custom)},
              configuration.getDesignerBlocks());
    EXPECT_EQ(configuration.getDesignerBlocks(), configuration.getSelectedDesignerBlocks());
    // Follows the project: the group of the main flow comes before the one in the other flow,
    // although it was created later.
    EXPECT_EQ((BuildConfiguration::EmbeddableGroupList{third, second}),
              configuration.getGroupsEmbeddable());
    // The order differs from the list above: the groups still selected come first and the new one
    // is added behind them.
    EXPECT_EQ((BuildConfiguration::EmbeddableGroupList{second, third}),
              configuration.getSelectedGroupsEmbeddable());
    // No group is new this time, so the emptied selection must stay empty instead of being filled
    // again.
    configuration.clearSelectedGroupsEmbeddable();
    configuration.initialize(device);
    EXPECT_TRUE(configuration.getSelectedGroupsEmbeddable().empty());

    // Another device reads everything again, but a suffix set stays.
    FilterElement* otherDevice = this->device(_kx.other(), "D2");
    // No designer is linked to this device, so its list is empty, while the groups belong to the
    // project and are found again. They are selected again too, although the selection was emptied
    // just before.
    configuration.initialize(otherDevice);
    EXPECT_TRUE(configuration.getDesignerBlocks().empty());
    EXPECT_EQ(configuration.getGroupsEmbeddable(), configuration.getSelectedGroupsEmbeddable());
    EXPECT_EQ(2u, configuration.getSelectedGroupsEmbeddable().size());
    EXPECT_EQ("v2", configuration.getFirmwareSuffix());

    // The suffix of the device block, when the configuration has none.
    configuration.reset();
    EXPECT_FALSE(configuration.isInitialized());
    EXPECT_TRUE(configuration.getSensorOptions().empty());
    dynamic_cast<const Weft::Core::ValueProperty<std::string>&>(
        KxTestProject::engine(device).getProperty("FirmwareSuffix"))
        .set("beta");
    // The order of precedence is now complete: a suffix set on the configuration, then the device
    // block's, then "custom".
    configuration.initialize(device);
    EXPECT_EQ("beta", configuration.getFirmwareSuffix());
}

TEST_F(BuildConfigurationTest, FailedLoadingIsReadAgain)
{
    FilterElement* device = this->device(_kx.main());
    // A version this loader does not accept. Making the environment does not raise the error;
    // initialize does.
    _kit.write("kitSensorConfig.properties", "version = 2\n");
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    EXPECT_THROW(configuration.initialize(device), Poco::DataFormatException);
    // A failed call must not record the device as read, or the next call with it would be taken
    // for a repeat and load nothing.
    EXPECT_FALSE(configuration.isInitialized());
    // The mended files are read by the next try with the same device.
    _kit.write("kitSensorConfig.properties", "version = 1\nsensor.acc.values = ON\n");
    configuration.initialize(device);
    EXPECT_TRUE(configuration.isInitialized());
    // The option is found in the same environment that failed before, so its files really were
    // loaded again.
    EXPECT_NE(nullptr, environment->findSensorOption("acc"));
}

} // namespace Testing
} // namespace Bench
