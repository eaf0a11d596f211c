// Loading project files from a temporary folder: where the project says it
// lives, what a failed load leaves, and problems over several loads.
#include "Bench/ProjectLoader.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

class ProjectLoaderTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir folder;
    Testing::TestProject project{"BenchProjectLoaderTest"};
};

TEST_F(ProjectLoaderTest, FileGivesThePathAndTheNameWithoutItsLastExtension)
{
    const QString path = write("demo.final.flow", R"(<Project format="3.0.0">
	<FilterManager name="Main"/>
</Project>)");
    ProjectLoader loader(&*project);
    loader.load(path);
    EXPECT_EQ(QDir(folder.path()).absolutePath(), project->getDirPath());
    EXPECT_EQ("demo.final", project->getFileName());
    EXPECT_TRUE(project->hasFilterManager("Main"));
    EXPECT_EQ(QStringList(), loader.getErrors());
}

TEST_F(ProjectLoaderTest, MissingFileThrowsAndLeavesTheProjectAsItWas)
{
    project->createFilterManager("Kept");
    project->setPath("/before");
    ProjectLoader loader(&*project);
    EXPECT_THROW(loader.load(folder.filePath("absent.flow")), Poco::FileException);
    EXPECT_TRUE(project->hasFilterManager("Kept"));
    EXPECT_EQ("/before", project->getDirPath());
}

TEST_F(ProjectLoaderTest, TooNewFileThrowsWithTheReadersText)
{
    const QString path = write("future.flow", R"(<Project format="99.0.0">
	<FilterManager name="Main"/>
</Project>)");
    ProjectLoader loader(&*project);
    try
    {
        loader.load(path);
        FAIL() << "a file of a newer format was loaded";
    }
    catch (const Poco::DataFormatException& e)
    {
        EXPECT_NE(std::string::npos, e.message().find("requires the version 99.0.0"))
            << e.message();
    }
    EXPECT_FALSE(project->hasFilterManager("Main"));
    EXPECT_EQ("", project->getFileName());
}

TEST_F(ProjectLoaderTest, TwoLoadsAddUpTheirProblems)
{
    const QString first = write("first.flow", R"(<Project format="3.0.0">
	<Slide/>
</Project>)");
    const QString second = write("second.flow", R"(<Project format="3.0.0">

	<FilterManager/>
</Project>)");
    ProjectLoader loader(&*project);
    loader.load(first);
    loader.load(second);
    EXPECT_EQ((QStringList{"Syntax: missing 'name' attribute from 'Slide' node | Line: 2",
                           "Syntax: missing 'name' attribute from 'FilterManager' node | Line: 3"}),
              loader.getErrors());
    // Each load empties the project first, so it takes the latest file's name.
    EXPECT_EQ("second", project->getFileName());
}

} // namespace
} // namespace Bench
