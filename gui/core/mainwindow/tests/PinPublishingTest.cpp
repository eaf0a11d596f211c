// Sharing output pins with the slides and exporting pins out of a group, on
// real blocks of the pin test plug-in.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PinPublishing.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>

#include <QUndoStack>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::PinTestProject;

class PinPublishingTest : public ::testing::Test
{
protected:
    PinTestProject project{"PinPublishingTest"};
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
};

TEST_F(PinPublishingTest, SharedPinsTakeTheNextFreeName)
{
    FilterElement* main = project.add(project.flow(), "Filter1");
    FilterElement* other = project.add(project.otherFlow(), "Filter1");
    for (FilterElement* block : {main, other})
        block->setProperty("Outputs", "out,out1");
    struct Case
    {
        FilterElement* block;
        const char* pin;
        QString shared;
    } cases[] = {
        {main, "out", "Filter1:out"},
        {other, "out", "Filter1:out2"},
        {main, "out1", "Filter1:out1"},
        {other, "out1", "Filter1:out3"},
    };
    for (const Case& k : cases)
    {
        SharedOutputPinElement* shared =
            sharePinWithSlides(*project.project(), k.block->getOutputPin(k.pin));
        EXPECT_EQ(shared->getElementName(), k.shared);
    }
    EXPECT_THROW(sharePinWithSlides(*project.project(), main->getOutputPin("out")),
                 Poco::Exception);
    EXPECT_EQ(project.project()->getSharedPins().size(), 4);
}

TEST_F(PinPublishingTest, OutputsExportAgainAndInputsOnce)
{
    FilterGroupElement* group = project.flow()->createGroup("G");
    FilterElement* block = project.add(group, "B");
    block->setPosition(QPoint(200, 100));

    auto* first = dynamic_cast<ExportOutputPinElement*>(
        exportPinFromGroup(*group, block->getOutputPin("out")));
    auto* second = dynamic_cast<ExportOutputPinElement*>(
        exportPinFromGroup(*group, block->getOutputPin("out")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getElementName(), "B:out");
    EXPECT_EQ(second->getElementName(), "B:out2");
    EXPECT_EQ(second->tryGetExportedOutput(), block->getOutputPin("out"));
    EXPECT_EQ(first->getPosition(), QPoint(500, 100));
    EXPECT_EQ(stack.text(stack.count() - 1), "Export input pin 'out'");

    auto* input =
        dynamic_cast<ExportInputPinElement*>(exportPinFromGroup(*group, block->getInputPin("in")));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->getElementName(), "B:in");
    EXPECT_EQ(input->tryGetExportedInput(), block->getInputPin("in"));
    EXPECT_EQ(input->getPosition(), QPoint(-100, 100));

    const int steps = stack.count();
    EXPECT_EQ(exportPinFromGroup(*group, block->getInputPin("in")), nullptr);
    EXPECT_EQ(exportPinFromGroup(*group, block), nullptr);
    EXPECT_EQ(exportPinFromGroup(*group, nullptr), nullptr);
    EXPECT_EQ(group->getInputPins().size(), 1);
    EXPECT_EQ(group->getOutputPins().size(), 2);
    EXPECT_EQ(stack.count(), steps);
}

} // namespace
} // namespace Bench
