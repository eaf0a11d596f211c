// The sample beside the executables loads without a problem with the block
// plug-ins of the build, and is what the welcome page and the player expect:
// three slides, the classic status bar and navigation buttons, a plot fed
// through a shared pin, and a starting script that starts its flow (as the
// template has).
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/WelcomeScreenHelper.h"

#include <QCoreApplication>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace Bench
{
namespace
{

TEST(SampleProjectTest, DemoLoadsCleanWithThreeSlides)
{
    Testing::TestProject project("SampleProjectTest");
    const QString folder = QCoreApplication::applicationDirPath();
    ProjectLoader loader(project.get());
    loader.load(folder + "/samples/demo.flow");
    EXPECT_EQ(loader.getErrors(), QStringList());

    ASSERT_EQ(project->getSlides().size(), 3);
    EXPECT_EQ(project->getSlides()[0]->getElementName(), "Intro");
    // Stored forms: the classic status bar, buttons shown.
    for (const auto& [name, stored] : {std::pair{"StatusBar", "1"}, std::pair{"SlideButtons", "1"}})
        EXPECT_EQ(project->getPropertyValue(name), stored) << name;
    ASSERT_EQ(project->getFilterManagers().size(), 1);
}

// Every slide shows something: the plot on "Wave" draws the filtered sine and
// the table on "Values" the generator's value, each through a shared pin;
// "Intro" says what the slides hold.
TEST(SampleProjectTest, EachSlideShowsAPanelAndTheFedOnesTakeASharedPin)
{
    Testing::TestProject project("SampleProjectTest");
    ProjectLoader loader(project.get());
    loader.load(QCoreApplication::applicationDirPath() + "/samples/demo.flow");
    ASSERT_EQ(loader.getErrors(), QStringList());
    ASSERT_EQ(project->getSharedPins().size(), 2);
    const struct
    {
        int slide;
        const char* panel;
        const char* shared; // empty: not fed
        const char* block;  // the block whose output the shared pin is
    } panels[] = {
        {0, "Welcome", "", ""},
        {1, "Value", "Generated", "Generator"},
        {2, "Plot", "Filtered", "LowPass"},
    };
    for (const auto& p : panels)
    {
        SCOPED_TRACE(p.panel);
        PanelElement* panel = project->getSlides()[p.slide]->getPanel(p.panel);
        ASSERT_NE(panel, nullptr);
        if (!*p.shared)
        {
            EXPECT_FALSE(panel->getPropertyValue("DefaultText").empty());
            continue;
        }
        SharedOutputPinElement* shared = nullptr;
        for (SharedOutputPinElement* candidate : project->getSharedPins())
            if (candidate->getElementName() == p.shared)
                shared = candidate;
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->getSharedPin()->getParent()->getElementName(), p.block);
        bool fed = false;
        for (LinkElement* link : project->getLinks())
            fed = fed ||
                  (link->getOutputPin() == shared && link->getInputPin()->getParent() == panel);
        EXPECT_TRUE(fed);
    }
}

// The player starts nothing by itself: both start their flow from the
// project's starting script, and neither runs flat out.
TEST(SampleProjectTest, TheSampleAndTheTemplateStartTheirFlowAtAPeriod)
{
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& file :
         {folder + "/samples/demo.flow", folder + "/templates/Basic/Empty.flow"})
    {
        SCOPED_TRACE(file.toStdString());
        Testing::TestProject project("SampleProjectTest");
        ProjectLoader loader(project.get());
        loader.load(file);
        EXPECT_EQ(loader.getErrors(), QStringList());
        EXPECT_EQ(project->getPropertyValue("Starting Script"), "startFilterManager(\"Main\")");
        ASSERT_EQ(project->getFilterManagers().size(), 1);
        EXPECT_GT(std::stoi(project->getFilterManagers().front()->getProperty("MinPeriod").get()),
                  0);
    }
}

TEST(SampleProjectTest, WelcomePageListsTheSampleAndTheTemplate)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QVariantList samples = WelcomeScreenHelper::listSamples(folder);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].toMap().value("title").toString(), "Demo");
    const QVariantList templates = WelcomeScreenHelper::listTemplates(folder);
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates[0].toMap().value("title").toString(), "Empty");
}

} // namespace
} // namespace Bench
