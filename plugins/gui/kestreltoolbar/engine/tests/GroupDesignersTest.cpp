// Builds with custom sensor flows of the test embeddable plug-in: one
// designer per selected group for the length of the configure step, linked
// as the groups depend on each other, filled from the generated code, and
// gone again afterwards, whatever happened.
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/ScopedGroupDesigners.h"
#include "Bench/Testing/EnvironmentGuard.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/StandInTool.h"
#include "BuildRun.h"
#include "FailureOf.h"
#include "GroupProject.h"
#include "Hub/BlockDeviceBase.h"

#include "Bench/ElementExceptionTexts.h"
#include "Weft/Core/FilterManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Bench
{
namespace Testing
{

class GroupDesignersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _kit.writeSdkProperties("fw-config.version = 1\n");
        _environment = std::make_unique<BuildEnvironment>(&generator(), _kit.getHome(), "*.bin",
                                                          _kit.getSdkDir());
        _configuration = std::make_unique<BuildConfiguration>(_environment.get());
    }

    GeneratorDouble& generator() const
    {
        auto& device = dynamic_cast<Hub::BlockDeviceBase&>(*_groups.device->getInternalFilter());
        return dynamic_cast<GeneratorDouble&>(*device.getFirmwareGenerator());
    }
    // The temporary designers left in the flows.
    static std::vector<std::string> designersIn(const FilterManagerElement* flow)
    {
        std::vector<std::string> names, designers;
        flow->getInternalManager()->enumerateFilters(names);
        std::copy_if(names.begin(), names.end(), std::back_inserter(designers),
                     [](const std::string& name) { return name.find("CsDesigner") == 0; });
        return designers;
    }
    // A build whose tool writes the image.
    BuildRun build()
    {
        StandInTool tool;
        tool.files = {{_configuration->getBuildFirmwarePath(), 100}};
        generator().setBuildCommand(tool.write(_kit.getToolsDir() + "tool"), {},
                                    _kit.getToolsDir());
        BuildThread thread(_configuration.get());
        return runBuild(thread);
    }

    EnvironmentGuard _guard;
    GroupProject _groups;
    FakeKit _kit{"kxtest", "1.0.0"};
    std::unique_ptr<BuildEnvironment> _environment;
    std::unique_ptr<BuildConfiguration> _configuration;
};

TEST_F(GroupDesignersTest, GroupsBecomeLinkedDesignersForTheConfigureStep)
{
    EmbeddableGroupElement* first = _groups.group("First", _groups.sensor->getOutputPin("data"), 2);
    FilterManagerElement* other = _groups.project.project()->createFilterManager("Other");
    // Of the same name, in another flow: only the build's one map of C names
    // keeps their code apart.
    EmbeddableGroupElement* second =
        _groups.group("First", GroupProject::outputOf(first), 0, other);
    _configuration->initialize(_groups.device);
    ASSERT_EQ((BuildConfiguration::EmbeddableGroupList{first, second}),
              _configuration->getSelectedGroupsEmbeddable());

    const BuildRun run = build();
    ASSERT_TRUE(run.succeeded) << run.reason;
    ASSERT_EQ(1u, generator().generated.size());
    const std::vector<GeneratorDouble::Designer>& seen = generator().generated[0];
    ASSERT_EQ(2u, seen.size());
    // The device generator names files and symbols by the designers' C
    // names: the second takes the first free one after its own.
    EXPECT_EQ("CsDesignerFromEmbGroup_First", seen[0].name);
    EXPECT_EQ("CsDesignerFromEmbGroup_First_0", seen[1].name);
    // In dependency order, with the groups' ids and formats, not enabled.
    EXPECT_EQ(std::vector<std::string>{"S"}, seen[0].dependencies);
    EXPECT_EQ(std::vector<std::string>{"CsDesignerFromEmbGroup_First"}, seen[1].dependencies);
    EXPECT_EQ(2u, seen[0].sensorIdIndex);
    EXPECT_EQ(0u, seen[1].sensorIdIndex);
    EXPECT_EQ("f@3", seen[0].format);
    EXPECT_FALSE(seen[0].enabled);
    // Each holds its group's generated code, the second's with C names of
    // its own.
    for (const GeneratorDouble::Designer& designer : seen)
        EXPECT_NE(std::string::npos, designer.implCode.find("Automatically generated"))
            << designer.implCode;
    EXPECT_NE(std::string::npos, seen[0].implCode.find("void first_init(First* self)"));
    EXPECT_NE(std::string::npos, seen[1].implCode.find("void first_0_init(First_0* self)"))
        << seen[1].implCode;

    // Gone from the flows and from the selection.
    EXPECT_TRUE(designersIn(_groups.project.flow()).empty());
    EXPECT_TRUE(designersIn(other).empty());
    EXPECT_TRUE(_configuration->getSelectedDesignerBlocks().empty());
}

TEST_F(GroupDesignersTest, AGroupMayOnlyDependOnAGroupThatIsBuilt)
{
    EmbeddableGroupElement* first = _groups.group("First", _groups.sensor->getOutputPin("data"), 0);
    EmbeddableGroupElement* second = _groups.group("Second", GroupProject::outputOf(first), 1);
    _configuration->initialize(_groups.device);
    _configuration->clearSelectedGroupsEmbeddable();
    _configuration->addSelectedGroupEmbeddable(second);

    const BuildRun run = build();
    EXPECT_EQ("Not found: " + (std::string() + second) + " requires a dependency to " +
                  (std::string() + first) + " but it is not built",
              run.reason);
    EXPECT_TRUE(generator().generated.empty());
    EXPECT_TRUE(designersIn(_groups.project.flow()).empty());
    EXPECT_TRUE(_configuration->getSelectedDesignerBlocks().empty());

    // Directly: what was made is gone after a failure while linking, or
    // while making the next designer.
    EXPECT_EQ(run.reason.substr(11),
              TestSupport::failureOf<Poco::NotFoundException>(
                  [&]
                  { ScopedGroupDesigners designers(*_configuration, _groups.device, {second}); }));
    EXPECT_THROW(ScopedGroupDesigners(*_configuration, _groups.device, {first, second, second}),
                 Poco::ExistsException);
    EXPECT_TRUE(designersIn(_groups.project.flow()).empty());
    EXPECT_TRUE(_configuration->getSelectedDesignerBlocks().empty());
}

TEST_F(GroupDesignersTest, DesignersGoAlsoWhenTheStepFails)
{
    _groups.group("First", _groups.sensor->getOutputPin("data"), 0);
    _configuration->initialize(_groups.device);
    generator().setGenerateFailure("Conflict about sensor ID #49");
    const BuildRun run = build();
    EXPECT_EQ("Illegal state: Conflict about sensor ID #49", run.reason);
    ASSERT_EQ(1u, generator().generated.size());
    EXPECT_EQ("CsDesignerFromEmbGroup_First", generator().generated[0].at(0).name);
    EXPECT_TRUE(designersIn(_groups.project.flow()).empty());
    EXPECT_TRUE(_configuration->getSelectedDesignerBlocks().empty());

    // So the next build makes them again without a name clash.
    generator().setGenerateFailure("");
    const BuildRun again = build();
    EXPECT_TRUE(again.succeeded) << again.reason;
}

// Group names that the device generator's C names would make one: the
// Pool's default name and one apart from it only in a blank, in one flow.
// Each designer gets a C name of its own, the same in every build.
TEST_F(GroupDesignersTest, NamesOfOneCNameGetDesignersOfTheirOwn)
{
    EmbeddableGroupElement* first =
        _groups.group("Custom sensor flow", _groups.sensor->getOutputPin("data"), 0);
    _groups.group("Custom_sensor flow", GroupProject::outputOf(first), 1);
    _configuration->initialize(_groups.device);
    const std::vector<std::string> expected = {"CsDesignerFromEmbGroup_Custom sensor flow",
                                               "CsDesignerFromEmbGroup_Custom_sensor flow_0"};
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        const BuildRun run = build();
        ASSERT_TRUE(run.succeeded) << run.reason;
        std::vector<std::string> names;
        for (const GeneratorDouble::Designer& designer : generator().generated.back())
            names.push_back(designer.name);
        EXPECT_EQ(expected, names);
        EXPECT_EQ(std::vector<std::string>{expected[0]},
                  generator().generated.back().at(1).dependencies);
    }
    EXPECT_TRUE(designersIn(_groups.project.flow()).empty());
}

} // namespace Testing
} // namespace Bench
