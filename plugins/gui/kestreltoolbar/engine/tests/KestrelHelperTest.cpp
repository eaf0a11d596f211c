// The device helpers on projects with the test device plug-in: device
// plug-ins by name, block elements found by identity, the designer of a
// generated file, and pointing a device at a new image.
#include "KestrelBuildFixture.h"

#include "Bench/FilterGroupElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Testing/WarningCapture.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/SdkEnvironment.h"
#include "Weft/Core/FileNameProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <QElapsedTimer>

namespace Bench
{
namespace Testing
{

class KestrelHelperTest : public KxTestFixture
{
protected:
    template <typename T> static void set(const FilterElement* block, const char* name, T value)
    {
        dynamic_cast<const Weft::Core::ValueProperty<T>&>(
            KxTestProject::engine(block).getProperty(name))
            .set(value);
    }
    template <typename T> static T get(const FilterElement* block, const char* name)
    {
        return dynamic_cast<const Weft::Core::ValueProperty<T>&>(
                   KxTestProject::engine(block).getProperty(name))
            .get();
    }
    static Hub::BlockDeviceBase& deviceOf(const FilterElement* element)
    {
        return dynamic_cast<Hub::BlockDeviceBase&>(KxTestProject::engine(element));
    }
    static std::string imagePath(const FilterElement* device)
    {
        return deviceOf(device).getFirmwareImagePathProperty().getRaw();
    }
};

TEST_F(KestrelHelperTest, DevicePluginsAreKnownByTheirName)
{
    const std::pair<const char*, bool> names[] = {
        {"kx5170", false}, {"KX5170", true}, {"HBX", true}, {"XKX5170", false}, {"KXTEST", true}};
    for (const auto& [name, expected] : names)
    {
        const FilterPluginElement* plugin =
            _kx.project().findFilterPlugin(name, Weft::Core::ComponentVersion("1.0.0"));
        if (!plugin)
            plugin = _kx.project().createFilterPlugin(name, Weft::Core::ComponentVersion("1.0.0"));
        EXPECT_EQ(expected, KestrelHelper::isDevicePlugin(plugin)) << name;
    }
    const FilterElement* device = this->device(_kx.main());
    EXPECT_EQ("KXTEST", KestrelHelper::getDeviceType(deviceOf(device)));
    const FilterElement* lite = _kx.add(_kx.other(), "L", "KXTESTLITE");
    EXPECT_EQ("KXTESTLITE", KestrelHelper::getDeviceType(deviceOf(lite)));
    EXPECT_EQ(&KxTestProject::engine(lite), KestrelHelper::asDeviceBlock(lite));
    const FilterElement* off = _kx.add(_kx.other(), "Off", "TestSensor", false);
    EXPECT_EQ(nullptr, KestrelHelper::asDeviceBlock(off));
}

TEST_F(KestrelHelperTest, TheTestDeviceConnectsAsTold)
{
    const FilterElement* device = this->device(_kx.main());
    struct Case
    {
        const char* inProcess;
        const char* variable;
        std::string failure; // empty: connects
    };
    const Case cases[] = {
        {"", "", ""},
        {"ok", "fail:ignored", ""},
        {"fail:Bridge missing", "", "Bridge missing"},
        {"", "fail:From the environment", "From the environment"},
        {"sleep:50", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inProcess + std::string(" / ") + c.variable);
        KxTestProject::setConnectBehaviour(c.inProcess);
        Poco::Environment::set("KXTEST_CONNECT", c.variable);
        set(device, "Connected", false);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(
            c.failure.empty() ? "(no failure)" : c.failure,
            TestSupport::failureOf<Poco::IOException>([&] { set(device, "Connected", true); }));
        EXPECT_EQ(c.failure.empty(), get<bool>(device, "Connected"));
        if (std::string(c.inProcess) == "sleep:50")
            EXPECT_GE(clock.elapsed(), 50);
    }
}

TEST_F(KestrelHelperTest, ElementsAreFoundByIdentity)
{
    FilterElement* beside = _kx.add(_kx.main(), "X", "TestSensor");
    FilterGroupElement* outer = _kx.other()->createGroup("Outer");
    FilterGroupElement* inner = outer->createGroup("Inner");
    FilterElement* nested = _kx.add(inner, "X", "TestSensor");
    EXPECT_EQ(nested, KestrelHelper::asElement(KxTestProject::engine(nested)));
    EXPECT_EQ(beside, KestrelHelper::asElement(KxTestProject::engine(beside)));

    // A block the element tree does not hold.
    Weft::Core::FilterManager& engineFlow = *_kx.other()->getInternalManager();
    Weft::Core::Filter& ghost = engineFlow.createFilter(
        "Ghost", "BlockTestSensor", "KXTEST", "1.0.0", Weft::Core::FactoryResolver::Exact);
    EXPECT_EQ("Cannot find 'Ghost' block from current project",
              TestSupport::failureOf<Poco::IllegalStateException>(
                  [&] { KestrelHelper::asElement(ghost); }));
    engineFlow.destroyFilter("Ghost");
}

TEST_F(KestrelHelperTest, DesignerOfAGeneratedFile)
{
    FilterElement* device = this->device(_kx.main());
    FilterElement* sensor = _kx.add(_kx.main(), "S", "TestSensor");
    FilterElement* designer = _kx.add(_kx.main(), "Max", "CustomSensorDesigner");
    KxTestProject::linkDevice(device, sensor);
    KxTestProject::link(sensor, "sensorHandle", designer, "sensorHandle#0");
    const std::pair<const char*, bool> names[] = {
        {"Max.inc", true}, {"max.inc", false}, {"Max.inc ", false}, {"Max", false}};
    for (const auto& [name, found] : names)
        EXPECT_EQ(found ? designer->getInternalFilter() : nullptr,
                  KestrelHelper::getDesignerBlockFromSourceFile(deviceOf(device), name))
            << name;
}

TEST_F(KestrelHelperTest, FlashImageLeavesReplayDisconnectsAndStoresOnce)
{
    _kit.writeImage("default.bin");
    const auto environment = makeEnvironment();
    ASSERT_TRUE(environment->isFlashAvailable());
    std::string sdk = _kit.getSdkDir();
    sdk.pop_back();
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
    KxTestProject::setConnectBehaviour("ok");

    FilterElement* device = this->device(_kx.main());
    struct Counter
    {
        void count() { ++sets; }
        int sets = 0;
    } counter;
    int& sets = counter.sets;
    deviceOf(device).getFirmwareImagePathProperty().setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(&counter, &Counter::count));
    set(device, "Record", true);
    set(device, "Replay", true);
    set<unsigned int>(device, "DataSource", 1);
    set(device, "Connected", true);
    sets = 0;

    for (int call = 0; call < 2; ++call)
        KestrelHelper::updateFlashImage(device, *environment, sdk + "/bin/fw.bin");
    EXPECT_FALSE(get<bool>(device, "Record"));
    EXPECT_FALSE(get<bool>(device, "Replay"));
    EXPECT_EQ(0u, get<unsigned int>(device, "DataSource"));
    EXPECT_FALSE(get<bool>(device, "Connected"));
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/bin/fw.bin", imagePath(device));
    EXPECT_EQ(1, sets);

    // Out of replay already: the switches stay. An image outside the SDK
    // goes up from it.
    set(device, "Record", true);
    KestrelHelper::updateFlashImage(device, *environment, _kit.getHome() + "mine/fw.bin");
    EXPECT_TRUE(get<bool>(device, "Record"));
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/../../../mine/fw.bin", imagePath(device));

    // Nothing to store: no path, or an SDK that cannot flash.
    KestrelHelper::updateFlashImage(device, *environment, "");
    GeneratorDouble other("kx5198");
    const BuildEnvironment noImage(&other, _kit.getHome(), "*.bin", "");
    ASSERT_FALSE(noImage.isFlashAvailable());
    KestrelHelper::updateFlashImage(device, noImage, sdk + "/bin/other.bin");
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/../../../mine/fw.bin", imagePath(device));

    // Without the variable the device is still disconnected.
    set(device, "Connected", true);
    Hub::unsetEnvironmentVariable("VLTN_CURRENT_SDK_PATH");
    EXPECT_EQ("VLTN_CURRENT_SDK_PATH",
              TestSupport::failureOf<Poco::NotFoundException>(
                  [&] { KestrelHelper::updateFlashImage(device, *environment, "/x/fw.bin"); }));
    EXPECT_FALSE(get<bool>(device, "Connected"));
}

TEST_F(KestrelHelperTest, FlashImageOfADeviceWithoutRecording)
{
    _kit.writeImage("default.bin");
    const auto environment = makeEnvironment();
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/kit/sdk");
    FilterElement* lite = _kx.add(_kx.main(), "Lite", "KXTESTLITE");
    set(lite, "Connected", true);
    WarningCapture warnings;
    KestrelHelper::updateFlashImage(lite, *environment, "/kit/sdk/bin/fw.bin");
    EXPECT_EQ(std::vector<std::string>{"No support of replay mode"}, warnings.texts);
    EXPECT_FALSE(get<bool>(lite, "Connected"));
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/bin/fw.bin", imagePath(lite));
}

} // namespace Testing
} // namespace Bench
