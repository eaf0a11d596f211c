// The Cube panel fed by a real flow: its settings and which of them may be
// changed, the poses it takes and drops, typed poses of a wrong shape, and
// the view that hands them to the cube.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/CubeGraphicPanelView.h"
#include "Bench/CubeItem.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/Testing/Failure.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// Feeds a Cube panel through two real feeders, one for rotation and one for translation, and
// compares its properties with what the cube in its graphic view shows. A matrix travels in three
// steps, which send() runs together: it is queued on a feeder, a pass carries it to the panel, and
// a tick makes the panel take it. Tests that need a pose to stay waiting run the first two steps
// themselves. The project is declared first and so destroyed last, after the view built on its
// panel.
class CubePanelTest : public ::testing::Test
{
protected:
    CubePanelTest()
    {
        project.loadPanels("BasicPanels", "3.6.0-dev1");
        panel = project.addPanel("Cube", "cube");
        PanelTestProject::holdTimer(panel);
        rotate = project.addFeeder("RotateFeeder");
        project.feed(rotate, panel, "Rotate");
        translate = project.addFeeder("TranslateFeeder");
        project.feed(translate, panel, "Translate");
        view.reset(
            dynamic_cast<CubeGraphicPanelView*>(panel->getInternalPanel()->createGraphicView()));
        view->update(PanelBase::AllChanged);
    }

    void send(FilterElement* feeder, const std::string& matrix)
    {
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    // Gives the engine's property itself rather than its text, so that tests can ask for its flags
    // or call deSerialize() and see the exception it throws.
    const Weft::Core::AbstractProperty& property(const char* name) const
    {
        return panel->getInternalPanel()->properties().get(name);
    }
    std::string text(const char* name) const { return PanelTestProject::property(panel, name); }

    PanelTestProject project{"CubePanelTest"};
    PanelElement* panel = nullptr;
    FilterElement* rotate = nullptr;
    FilterElement* translate = nullptr;
    std::unique_ptr<CubeGraphicPanelView> view;
};

TEST_F(CubePanelTest, SettingsAreWritableWhenTheirSwitchAllows)
{
    ASSERT_TRUE(view);
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(120, 120));
    EXPECT_EQ(view->cube()->boundingRect(), QRectF(0, 0, 120, 120));
    // A matrix is written as rows, columns, then the values row by row, so this is a 3 x 3 matrix
    // of nine zeros.
    EXPECT_EQ(text("Rotation"), "3 3 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(text("Translation"), "3 1 0 0 0");
    // Visibility is read after computePending() throughout these tests, so that it reflects the
    // latest pose.
    view->cube()->computePending();
    EXPECT_TRUE(view->cube()->isFaceVisible(3));
    for (const char* name : {"FloorLevel", "FloorSize", "Colors"})
        EXPECT_FALSE(property(name).getIsWritable()) << name;
    PanelTestProject::setProperty(panel, "ShowGrid", "1");
    EXPECT_TRUE(property("FloorLevel").getIsWritable());
    EXPECT_TRUE(property("FloorSize").getIsWritable());
    EXPECT_FALSE(property("Colors").getIsWritable());
    PanelTestProject::setProperty(panel, "AutoColors", "0");
    EXPECT_TRUE(property("Colors").getIsWritable());
    PanelTestProject::setProperty(panel, "Colors", "#ff0000,#00ff00");
    EXPECT_EQ(view->cube()->faceColor(1), QColor(0, 255, 0));
    // Two colours were listed, so face 1 takes the second one while face 2, past the end of the
    // list, still has a colour of its own.
    EXPECT_EQ(view->cube()->faceColor(2), QColor("#ffe345"));
    PanelTestProject::setProperty(panel, "ShowGrid", "0");
    EXPECT_FALSE(property("FloorSize").getIsWritable());
    EXPECT_FALSE(property("Rotation").getIsSerializable());
    EXPECT_FALSE(property("Translation").getIsSerializable());
    EXPECT_TRUE(property("Colors").getIsSerializable());

    panel->getInternalPanel()->resize(200, 100);
    // The cube's bounds stay square: a panel of 200 x 100 gives 200 x 200, so the smaller height
    // does not shrink them.
    EXPECT_EQ(view->cube()->boundingRect(), QRectF(0, 0, 200, 200));
}

// The cases run in order on one panel, and each row gives both properties as they stand after it.
// A refused matrix therefore shows as the values left by the rows before it, and moving a row
// changes what the next ones must expect.
TEST_F(CubePanelTest, PosesOfTheRightShapeAreTaken)
{
    struct Case
    {
        bool onRotate;
        const char* matrix;
        const char* rotation;
        const char* translation;
    };
    const char* zero = "3 3 0 0 0 0 0 0 0 0 0";
    // A half turn about the third axis. The refused rotations below are identities or hold a nan,
    // so taking one by mistake would change this text.
    const char* turned = "3 3 -1 0 0 0 -1 0 0 0 1";
    // A translation may come as a row, "1 3 1 2 3", or as a column, "3 1 4 5 6"; both are stored
    // as a 3 x 1 matrix.
    const Case cases[] = {
        {true, "3 3 -1 0 0 0 -1 0 0 0 1", turned, "3 1 0 0 0"},
        {true, "4 4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", turned, "3 1 0 0 0"},
        {true, "1 9 1 0 0 0 1 0 0 0 1", turned, "3 1 0 0 0"},
        {true, "3 3 nan 0 0 0 1 0 0 0 1", turned, "3 1 0 0 0"},
        {false, "1 3 1 2 3", turned, "3 1 1 2 3"},
        {false, "1 4 1 2 3 4", turned, "3 1 1 2 3"},
        {false, "3 1 4 5 6", turned, "3 1 4 5 6"},
        {false, "1 3 inf 0 0", turned, "3 1 4 5 6"},
        {false, "3 3 1 0 0 0 1 0 0 0 1", turned, "3 1 4 5 6"},
    };
    EXPECT_EQ(text("Rotation"), zero);
    for (const Case& c : cases)
    {
        send(c.onRotate ? rotate : translate, c.matrix);
        EXPECT_EQ(text("Rotation"), c.rotation) << c.matrix;
        EXPECT_EQ(text("Translation"), c.translation) << c.matrix;
    }
    // The turned pose reached the cube: face 0 faces the viewer.
    view->cube()->computePending();
    EXPECT_TRUE(view->cube()->isFaceVisible(0));
    EXPECT_FALSE(view->cube()->isFaceVisible(3));
}

// The pass delivers the pose but no tick follows, so it is still waiting when the two settings
// change. The tick afterwards must still find it, which is why send() is not used here.
TEST_F(CubePanelTest, ASettingChangeKeepsTheWaitingPoses)
{
    PanelTestProject::queue(rotate, "3 3 -1 0 0 0 -1 0 0 0 1");
    project.runPass();
    PanelTestProject::setProperty(panel, "ShowAxis", "0");
    PanelTestProject::setProperty(panel, "Scale", "2");
    PanelTestProject::tick(panel);
    EXPECT_EQ(text("Rotation"), "3 3 -1 0 0 0 -1 0 0 0 1");
}

TEST_F(CubePanelTest, OutOfRangeAndMisshapenSettingsAreRefused)
{
    // FloorLevel and FloorSize are writable only while the grid is shown. Without this line they
    // would be refused for that reason and not for their range.
    PanelTestProject::setProperty(panel, "ShowGrid", "1");
    struct Case
    {
        const char* name;
        const char* value;
        const char* failure;
    };
    // The numbers lie just outside their bounds, such as 20 for a maximum of 19. A typed pose is
    // held to a stricter shape than a fed one: "1 3 1 2 3" is refused here, though the same row is
    // taken from the flow.
    const Case cases[] = {
        {"Scale", "0", "0 does not fit in [0.01;100], (step : 1)"},
        {"Scale", "101", "101 does not fit in [0.01;100], (step : 1)"},
        {"FloorLevel", "-31", "-31 does not fit in [-30;30], (step : 1)"},
        {"FloorSize", "20", "20 does not fit in [1;19], (step : 1)"},
        {"Rotation", "2 2 1 0 0 1", "Property 'Rotation' must be a 3 x 3 matrix"},
        {"Rotation", "3 3 1 0 0 0 1 0 0 0 nan", "Property 'Rotation' must hold finite numbers"},
        {"Translation", "1 3 1 2 3", "Property 'Translation' must be a 3 x 1 matrix"},
    };
    for (const Case& c : cases)
    {
        const std::string before = text(c.name);
        EXPECT_EQ(Testing::failureOf<Poco::RangeException>(
                      [&] { property(c.name).deSerialize(c.value); }),
                  c.failure)
            << c.name << " " << c.value;
        // A refused value must leave the earlier one in place, not a partly read one.
        EXPECT_EQ(text(c.name), before) << c.name;
    }
    // A typed pose of the right shape turns the cube.
    property("Translation").deSerialize("3 1 -17 0 0");
    view->cube()->computePending();
    EXPECT_FALSE(view->cube()->isFaceVisible(3));
}

} // namespace
} // namespace Bench
