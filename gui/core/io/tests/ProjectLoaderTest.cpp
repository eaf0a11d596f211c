// Loading project files from a temporary folder: where the project says it
// lives, what a failed load leaves, and problems over several loads.
#include "Bench/ProjectLoader.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/ProjectReader.h"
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

// Holds a project and a folder for its files. The loader is made in each test, because its errors
// add up over loads.
class ProjectLoaderTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes at the end of the function, so the loader finds the complete file.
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
    // The expected path goes through QDir, so both sides are compared in absolute form.
    EXPECT_EQ(QDir(folder.path()).absolutePath(), project->getDirPath());
    // Of "demo.final.flow" just ".flow" is cut off; the inner dot stays in the name.
    EXPECT_EQ("demo.final", project->getFileName());
    EXPECT_TRUE(project->hasFilterManager("Main"));
    EXPECT_EQ(QStringList(), loader.getErrors());
}

TEST_F(ProjectLoaderTest, MissingFileThrowsAndLeavesTheProjectAsItWas)
{
    // The flow and the path are markers: both survive, so a missing file is noticed before the
    // project is emptied.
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
        // Reached when nothing was thrown; without it the test would pass silently on a file that
        // loads.
        FAIL() << "a file of a newer format was loaded";
    }
    catch (const Poco::DataFormatException& e)
    {
        EXPECT_NE(std::string::npos, e.message().find("requires the version 99.0.0"))
            << e.message();
    }
    // The refusal comes before the flow is created and before the project takes the file's name.
    EXPECT_FALSE(project->hasFilterManager("Main"));
    EXPECT_EQ("", project->getFileName());
}

// One element per line, so that the line of the refusal is the depth.
QByteArray nestedGroups(int groups)
{
    QByteArray text = "<Project format=\"3.0.0\">\n<FilterManager name=\"Main\">\n";
    for (int i = 0; i < groups; ++i)
        text += "<Group name=\"g" + QByteArray::number(i) + "\" x=\"0\" y=\"0\">\n";
    for (int i = 0; i < groups; ++i)
        text += "</Group>\n";
    return text + "</FilterManager>\n</Project>\n";
}

TEST_F(ProjectLoaderTest, DocumentsOfAnotherKindOrNestedTooDeepAreRefused)
{
    // The quoted name in the first two messages is the file's, without its extension. The last two
    // cases end with the same line, which shows that reading stops at the first element too deep
    // and does not go on to the end of 10000 groups.
    const std::pair<QByteArray, std::string> cases[] = {
        {R"(<FlowManager version="0.10.0"/>)", "'refused' is not a project file (line 1)"},
        {"<Slide name=\"S\"/>", "'refused' is not a project file (line 1)"},
        {nestedGroups(ProjectReader::MaxNestingDepth - 1),
         "Elements are nested deeper than 256 levels (line 257)"},
        {nestedGroups(10000), "Elements are nested deeper than 256 levels (line 257)"},
    };
    for (const auto& [content, message] : cases)
    {
        SCOPED_TRACE(message);
        project->createFilterManager("Kept");
        ProjectLoader loader(&*project);
        try
        {
            loader.load(write("refused.flow", content));
            FAIL() << "the document was loaded";
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(message, e.message());
        }
        EXPECT_EQ("", project->getFileName());
        // Empties the project so that the next round can create "Kept" again.
        project->clean();
    }
}

// The deepest accepted project loads whole and is torn down by the next load.
TEST_F(ProjectLoaderTest, TheDeepestAcceptedNestingLoadsAndUnloads)
{
    ProjectLoader loader(&*project);
    loader.load(write("deep.flow", nestedGroups(ProjectReader::MaxNestingDepth - 2)));
    EXPECT_EQ(QStringList(), loader.getErrors());
    int depth = 0;
    // Follows the first group at each level. The test file has one group per level, so the steps
    // add up to the number of groups, 254 for a limit of 256.
    for (const FilterGroupElementBase* group = project->getFilterManager("Main");
         group && !group->getGroups().isEmpty(); group = group->getGroups().front())
        ++depth;
    EXPECT_EQ(ProjectReader::MaxNestingDepth - 2, depth);
    // Loading a file without groups takes the whole nested tree down, which is the other half of
    // what is tested.
    loader.load(write("flat.flow", nestedGroups(0)));
    EXPECT_TRUE(project->hasFilterManager("Main"));
}

TEST_F(ProjectLoaderTest, TwoLoadsAddUpTheirProblems)
{
    const QString first = write("first.flow", R"(<Project format="3.0.0">
	<Slide/>
</Project>)");
    const QString second = write("second.flow", R"(<Project format="3.0.0">

	<FilterManager/>
</Project>)");
    // One loader serves both files; a new one for each would start with an empty error list.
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
