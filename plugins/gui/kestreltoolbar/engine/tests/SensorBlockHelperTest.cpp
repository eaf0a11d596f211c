// The block queries on projects with the test device plug-in: its blocks
// recognised through the hub's base classes across libraries, designer
// chains, device blocks of running flows, and a designer's files.
#include "KestrelBuildFixture.h"

#include "Bench/SensorBlockHelper.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockSensorBase.h"
#include "Hub/SensorIdProperty.h"
#include "Weft/Core/FileNameProperty.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Bench
{
namespace Testing
{

class SensorBlockHelperTest : public KxTestFixture
{
protected:
    static Hub::BlockDeviceBase& deviceOf(const FilterElement* element)
    {
        return dynamic_cast<Hub::BlockDeviceBase&>(KxTestProject::engine(element));
    }
    static Hub::BlockDesignerBase* designerOf(const FilterElement* element)
    {
        return dynamic_cast<Hub::BlockDesignerBase*>(element->getInternalFilter());
    }
    static void setConnected(const FilterElement* device, bool connected)
    {
        deviceOf(device).getConnectedProperty().set(connected);
    }
};

TEST_F(SensorBlockHelperTest, DesignersFollowTheSensorsDepthFirst)
{
    FilterElement* device = this->device(_kx.main());
    FilterElement* s1 = _kx.add(_kx.main(), "S1", "TestSensor");
    FilterElement* s2 = _kx.add(_kx.main(), "S2", "TestSensor");
    FilterElement* a = _kx.add(_kx.main(), "A", "CustomSensorDesigner");
    FilterElement* b = _kx.add(_kx.main(), "B", "CustomSensorDesigner");
    FilterElement* aux = _kx.add(_kx.main(), "Aux", "AuxiliarySensorDesigner");
    for (FilterElement* block : {s1, s2, aux})
        KxTestProject::linkDevice(device, block);
    // A is reached from both sensors; B only through A.
    dynamic_cast<const Weft::Core::ValueProperty<int>&>(
        KxTestProject::engine(a).getProperty("SensorDependencies"))
        .set(2);
    KxTestProject::link(s1, "sensorHandle", a, "sensorHandle#0");
    KxTestProject::link(s2, "sensorHandle", a, "sensorHandle#1");
    KxTestProject::link(a, "sensorHandle", b, "sensorHandle#0");

    SensorBlockHelper::BlockSensorList sensors;
    SensorBlockHelper::getSensorBlocks(deviceOf(device), sensors);
    EXPECT_EQ(2u, sensors.size());
    for (const FilterElement* sensor : {s1, s2})
        EXPECT_NE(sensors.end(),
                  std::find(sensors.begin(), sensors.end(),
                            SensorBlockHelper::asSensorBlock(sensor->getInternalFilter())));
    EXPECT_EQ(nullptr, SensorBlockHelper::asSensorBlock(a->getInternalFilter()));

    SensorBlockHelper::BlockDesignerList designers;
    SensorBlockHelper::getDesignerBlocks(deviceOf(device), designers);
    ASSERT_EQ(3u, designers.size());
    const auto at = [&](const FilterElement* designer)
    { return std::find(designers.begin(), designers.end(), designerOf(designer)); };
    EXPECT_LT(at(a), at(b));
    EXPECT_NE(designers.end(), at(aux));

    // A custom designer's dependencies, one pin at a time.
    SensorBlockHelper::BlockFilterList dependencies;
    SensorBlockHelper::appendSensorDependency(
        dependencies, KxTestProject::engine(a).getInputPin("sensorHandle#1"));
    EXPECT_EQ(SensorBlockHelper::BlockFilterList{&KxTestProject::engine(s2)}, dependencies);
    FilterElement* lonely = _kx.add(_kx.main(), "Lonely", "CustomSensorDesigner");
    EXPECT_EQ("Missing dependency for the sensor 'Lonely'",
              TestSupport::failureOf<Poco::IllegalStateException>(
                  [&]
                  {
                      SensorBlockHelper::appendSensorDependency(
                          dependencies,
                          KxTestProject::engine(lonely).getInputPin("sensorHandle#0"));
                  }));

    EXPECT_EQ(designerOf(a), SensorBlockHelper::toCustomSensorDesigner(a->getInternalFilter()));
    EXPECT_EQ("Cannot convert block 'Aux' to a custom sensor designer block",
              TestSupport::failureOf<Poco::InvalidArgumentException>(
                  [&] { SensorBlockHelper::toCustomSensorDesigner(aux->getInternalFilter()); }));

    // A plain block on a sensor's output ends the query.
    FilterElement* sink = _kx.add(_kx.main(), "Sink", "EventSink");
    KxTestProject::link(s2, "sensorHandle", sink, "in");
    EXPECT_EQ("Cannot convert block 'Sink' to a custom sensor designer block",
              TestSupport::failureOf<Poco::InvalidArgumentException>(
                  [&] { SensorBlockHelper::getDesignerBlocks(deviceOf(device), designers); }));
}

TEST_F(SensorBlockHelperTest, ConnectedDevicesComeFirstWhileFlowsRun)
{
    FilterElement* first = device(_kx.main(), "First");
    FilterElement* second = device(_kx.other(), "Second");
    _kx.main()->getInternalManager()->setMinPeriod(0);
    _kx.other()->getInternalManager()->setMinPeriod(0);
    _kx.main()->getInternalManager()->start();
    _kx.other()->getInternalManager()->start();

    EXPECT_EQ(nullptr, SensorBlockHelper::findDeviceBlock(true));
    EXPECT_EQ(&deviceOf(first), SensorBlockHelper::findDeviceBlock(false));
    setConnected(second, true);
    EXPECT_EQ(&deviceOf(second), SensorBlockHelper::findDeviceBlock(true));
    SensorBlockHelper::BlockDeviceList devices;
    SensorBlockHelper::getDeviceBlocks(devices, false);
    EXPECT_EQ((SensorBlockHelper::BlockDeviceList{&deviceOf(first), &deviceOf(second)}), devices);
    setConnected(first, true);
    EXPECT_EQ(&deviceOf(first), SensorBlockHelper::findDeviceBlock(true));
}

TEST_F(SensorBlockHelperTest, SourcesAndLibrariesByExactExtension)
{
    TemporaryFolder sources;
    for (const char* name : {"a.c", "b.C", "c.cpp", "d.a", "e.lib", "f.A", "g.so", "h.c.txt"})
        sources.write(name, "");
    FilterElement* designer = _kx.add(_kx.main(), "C", "CustomSensorDesigner");
    std::list<std::string> files;
    // No source folder: nothing.
    SensorBlockHelper::appendSourceFiles(*designerOf(designer), files);
    EXPECT_TRUE(files.empty());

    designerOf(designer)->getSourceDirProperty().set(sources.path());
    files = {"kept"};
    SensorBlockHelper::appendSourceFiles(*designerOf(designer), files);
    files.sort();
    EXPECT_EQ((std::list<std::string>{sources.path() + "a.c", "kept"}), files);
    files.clear();
    SensorBlockHelper::appendLibraries(*designerOf(designer), files);
    files.sort();
    EXPECT_EQ((std::list<std::string>{sources.path() + "d.a", sources.path() + "e.lib"}), files);
}

namespace
{

// A designer of the build model's own copy of the designer base, on any id.
class NamedDesigner : public Hub::BlockDesignerBase
{
public:
    explicit NamedDesigner(std::uint32_t id)
        : BlockDesignerBase("Named"), _id(id), _enabled("Enabled", &properties()),
          _implCode("ImplCode", &properties()), _sensorId("SensorID", &properties())
    {
    }

    const char* getType() const override { return "NamedDesigner"; }
    void processData() override {}
    const Weft::Core::ValueProperty<bool>& getEnabledProperty() const override { return _enabled; }
    const Weft::Core::ScriptProperty& getImplCodeProperty() const override { return _implCode; }
    const Hub::SensorIdProperty& getSensorIdProperty() const override { return _sensorId; }
    std::uint32_t getSensorId() const override { return _id; }

private:
    std::uint32_t _id;
    Weft::Core::ValueProperty<bool> _enabled;
    Weft::Core::ScriptProperty _implCode;
    Hub::SensorIdProperty _sensorId;
};

} // namespace

// The model serves every hub plug-in: the designer base it carries names the
// ids of the widest hub (up to 66), none past them.
TEST_F(SensorBlockHelperTest, DesignersNameEveryIdAHubServes)
{
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {1, "ACCELEROMETER"}, {49, "CUSTOM_0"}, {64, "PRED_QUAT_0"}, {66, "OIS_1"}, {67, ""}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(name, NamedDesigner(id).getSensorTypeName()) << id;
}

} // namespace Testing
} // namespace Bench
