// The sample beside the executables loads without a problem with the block
// plug-ins of the build, and is what the welcome page and the player expect:
// two slides, the classic status bar and navigation buttons.
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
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

TEST(SampleProjectTest, DemoLoadsCleanWithTwoSlides)
{
    Testing::TestProject project("SampleProjectTest");
    const QString folder = QCoreApplication::applicationDirPath();
    ProjectLoader loader(project.get());
    loader.load(folder + "/samples/demo.flow");
    EXPECT_EQ(loader.getErrors(), QStringList());

    ASSERT_EQ(project->getSlides().size(), 2);
    EXPECT_EQ(project->getSlides()[0]->getElementName(), "Intro");
    // Stored forms: the classic status bar, buttons shown.
    for (const auto& [name, stored] : {std::pair{"StatusBar", "1"}, std::pair{"SlideButtons", "1"}})
        EXPECT_EQ(project->getPropertyValue(name), stored) << name;
    ASSERT_EQ(project->getFilterManagers().size(), 1);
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
