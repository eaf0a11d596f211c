// The reader's frame: attribute helpers, problem texts with their lines,
// skipping a failed element's subtree, repeated reads, malformed and hostile
// XML. Documents are read into a real project.
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/SAX/SAXException.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// Names come out in the order of getSlides(), so a comparison with an expected list checks the
// number and order of slides as well as their names.
QStringList slideNames(const Project& project)
{
    QStringList names;
    for (const SlideElement* slide : project.getSlides())
        names << slide->getElementName();
    return names;
}

// Reads the attributes of "Int", "Bool" and "Either" elements through the
// helpers and writes what they gave.
class AttributeProbe : public ProjectReader
{
public:
    using ProjectReader::ProjectReader;
    // One entry for each probe element whose helper returned. When a helper reports a problem it
    // leaves startElement before push_back, so that element adds nothing here.
    std::vector<std::string> values;

protected:
    void startElement(const std::string& name) override
    {
        if (name == "Int")
        {
            // Optional excuses only an absent attribute. x="12.5" is present but malformed, so it
            // is reported and pushes neither "absent" nor -1.
            int value = -1;
            const bool found = fromAttr("x", value, Optional);
            values.push_back(found ? std::to_string(value) : "absent");
        }
        else if (name == "RequiredInt")
        {
            // The -1 is a marker: if fromAttr came back without a value, "-1" would appear in the
            // list and the comparison would fail.
            int value = -1;
            fromAttr("x", value, Required);
            values.push_back(std::to_string(value));
        }
        else if (name == "Bool")
        {
            bool value = false;
            fromAttr("b", value, Required);
            values.push_back(value ? "true" : "false");
        }
        else if (name == "Either")
        {
            // At most one of the two strings is filled on success, so a + b gives whichever was
            // present: b="2" leaves a empty and pushes "2".
            QString a, b;
            fromExclusiveAttr("a", a, "b", b, Required);
            values.push_back((a + b).toStdString());
        }
        else if (name == "MaybeOne")
        {
            QString a, b, c;
            const bool found = fromExclusiveAttr("a", a, "b", b, "c", c, Optional);
            values.push_back(found ? (a + b + c).toStdString() : "none");
        }
        else
            ProjectReader::startElement(name);
    }
};

// GoogleTest builds a new fixture for each test, so each test starts from its own project and
// slide names from one cannot collide with those of another.
class ProjectReaderFrameTest : public ::testing::Test
{
protected:
    void read(ProjectReader& reader, const std::string& document)
    {
        std::istringstream input(document);
        reader.read(input);
    }

    // Readers take the raw pointer &*project. They are locals of the test body, so they are gone
    // before this member is destroyed.
    Testing::TestProject project{"BenchProjectReaderFrameTest"};
};

TEST_F(ProjectReaderFrameTest, AttributeHelpersReadOrReportWithTheirLine)
{
    AttributeProbe reader(&*project);
    // Each element has its own line because the expected problems carry line numbers. Inserting or
    // moving an element shifts the numbers of all those after it.
    read(reader, "<Project>\n"
                 "<Int x=\"12,000\"/>\n"
                 "<Int x=\"-7\"/>\n"
                 "<Int/>\n"
                 "<Int x=\"12.5\"/>\n"
                 "<RequiredInt/>\n"
                 "<Bool b=\"true\"/>\n"
                 "<Bool b=\"True\"/>\n"
                 "<Either a=\"1\"/>\n"
                 "<Either b=\"2\"/>\n"
                 "<Either a=\"1\" b=\"2\"/>\n"
                 "<Either/>\n"
                 "<MaybeOne/>\n"
                 "<MaybeOne c=\"3\"/>\n"
                 "<MaybeOne a=\"1\" c=\"3\"/>\n"
                 "</Project>");
    // The fourteen probe elements split into eight values here and six problems below, so each one
    // either gives a value or is reported. "12,000" becomes 12000: the comma is taken as a digit
    // separator.
    EXPECT_EQ((std::vector<std::string>{"12000", "-7", "absent", "true", "1", "2", "none", "3"}),
              reader.values);
    // The level depends on the kind of value: a bad integer is an "Error", while a bad boolean, a
    // missing attribute or a wrong choice among exclusive ones is "Syntax". "True" fails because
    // the boolean words are case sensitive.
    EXPECT_EQ((QStringList{
                  "Error: Wrong format for 'x' attribute (should be an integer) | Line: 5",
                  "Syntax: missing 'x' attribute from 'RequiredInt' node | Line: 6",
                  "Syntax: Wrong format for 'b' attribute (should be a boolean 'true' or "
                  "'false') | Line: 8",
                  "Syntax: Only one attribute among 'a' or 'b' is required in 'Either' node | "
                  "Line: 11",
                  "Syntax: Only one attribute among 'a' or 'b' is required in 'Either' node | "
                  "Line: 12",
                  "Syntax: Only one attribute among 'a', 'b' or 'c' is required in 'MaybeOne' "
                  "node | Line: 15",
              }),
              reader.getStringErrors());
}

// Future and Plugins raise no problem at all, and the slide nested in Future lands in the project
// as if it stood directly under the root.
TEST_F(ProjectReaderFrameTest, UnknownElementsAreIgnoredButTheirChildrenRead)
{
    ProjectReader reader(&*project);
    read(reader, "<Project format=\"3.0.0\"><Future kind=\"x\"><Slide name=\"Intro\"/></Future>"
                 "<Plugins/></Project>");
    EXPECT_TRUE(reader.getErrors().empty());
    EXPECT_EQ(QStringList{"Intro"}, slideNames(*project));
    // The size is asserted first because front() on an empty list is undefined. The comparison is
    // on pointers: the reader lists the very element the project holds, not a copy.
    ASSERT_EQ(1, reader.getAddedElements().size());
    EXPECT_EQ(project->getSlides().front(), reader.getAddedElements().front());
}

// Inner has a valid name, so it would show up among the slides if the reader went on into the
// failed parent. Next shows that the skipping stops at the parent's end tag.
TEST_F(ProjectReaderFrameTest, FailedElementSkipsItsSubtreeAndTheNextSiblingIsRead)
{
    ProjectReader reader(&*project);
    read(reader, "<Project>\n"
                 "  <Slide>\n"
                 "    <Slide name=\"Inner\"/>\n"
                 "  </Slide>\n"
                 "  <Slide name=\"Next\"/>\n"
                 "</Project>");
    EXPECT_EQ(QStringList{"Syntax: missing 'name' attribute from 'Slide' node | Line: 2"},
              reader.getStringErrors());
    EXPECT_EQ(QStringList{"Next"}, slideNames(*project));
}

// Problems and added elements pile up over reads of one reader. The first read gives one problem,
// the second gives the same one again plus the rename, three in all, and the added elements go
// from one to two.
TEST_F(ProjectReaderFrameTest, SecondReadAddsToTheFirst)
{
    ProjectReader reader(&*project);
    const std::string document = "<Project><Slide/><Slide name=\"Intro\"/></Project>";
    read(reader, document);
    read(reader, document);
    EXPECT_EQ((QStringList{"Syntax: missing 'name' attribute from 'Slide' node | Line: 1",
                           "Syntax: missing 'name' attribute from 'Slide' node | Line: 1",
                           "Warning: renaming slide 'Intro' in 'Intro2' (already used in "
                           "project) | Line: 1"}),
              reader.getStringErrors());
    EXPECT_EQ((QStringList{"Intro", "Intro2"}), slideNames(*project));
    EXPECT_EQ(2, reader.getAddedElements().size());
}

TEST_F(ProjectReaderFrameTest, MalformedXmlKeepsWhatWasReadAndReachesTheCaller)
{
    ProjectReader reader(&*project);
    EXPECT_THROW(read(reader, "<Project>\n<Slide name=\"Intro\"/>\n<Slide name=\"x\">\n</Project>"),
                 Poco::XML::SAXParseException);
    // The parse failure is both recorded as a problem and thrown, so a caller that catches the
    // exception can still show it with the others.
    ASSERT_EQ(1u, reader.getErrors().size());
    EXPECT_EQ(ProjectReader::Syntax, reader.getErrors().front().level);
    EXPECT_EQ(4, reader.getErrors().front().line);
    EXPECT_EQ((QStringList{"Intro", "x"}), slideNames(*project));
}

// Unlike malformed XML, a file that cannot be opened leaves no problem behind: the exception is
// the only sign of it. The new temporary folder is empty, so the path cannot exist.
TEST_F(ProjectReaderFrameTest, FileThatCannotBeOpenedReachesTheCaller)
{
    QTemporaryDir folder;
    ProjectReader reader(&*project);
    EXPECT_THROW(reader.read(folder.filePath("absent.flow")), Poco::FileException);
    EXPECT_TRUE(reader.getErrors().empty());
}

TEST_F(ProjectReaderFrameTest, ExternalEntitiesAreNeverLoaded)
{
    QTemporaryDir folder;
    const QString secretPath = folder.filePath("secret.txt");
    {
        // The inner block destroys the QFile, which flushes and closes it, so the text is really
        // on disk before any document refers to it.
        QFile secret(secretPath);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("TopSecretText");
    }
    const std::string declaration = "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [\n"
                                    "<!ENTITY secret SYSTEM \"file://" +
                                    secretPath.toStdString() + "\">\n]>\n";
    const std::string documents[] = {
        // In content the reference is skipped; in an attribute it is refused.
        declaration + "<Project><Slide name=\"Intro\">&secret;</Slide></Project>",
        declaration + "<Project><Slide name=\"&secret;\"/></Project>",
    };
    // The reader is new for each document but the project is shared, so the last check of the test
    // covers what both documents left together.
    for (const std::string& document : documents)
    {
        ProjectReader reader(&*project);
        QFile file(folder.filePath("project.flow"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.c_str());
        // Closing flushes the buffered text. The reader opens the file by name and could otherwise
        // see it incomplete.
        file.close();
        try
        {
            // Either outcome is accepted, a normal return or a parse exception, but an exception
            // must come with a recorded problem. The checks below run in both cases.
            reader.read(file.fileName());
        }
        catch (const Poco::XML::SAXParseException&)
        {
            ASSERT_FALSE(reader.getErrors().empty());
        }
        for (const QString& text : reader.getStringErrors())
            EXPECT_FALSE(text.contains("TopSecret")) << text.toStdString();
        for (const QString& name : slideNames(*project))
            EXPECT_FALSE(name.contains("TopSecret")) << name.toStdString();
    }
    // Exactly one slide: the first document adds Intro although its content holds the reference,
    // and the second adds none.
    EXPECT_EQ(QStringList{"Intro"}, slideNames(*project));
}

TEST_F(ProjectReaderFrameTest, EntityBombEndsTheReadWithAProblem)
{
    std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [\n<!ENTITY lol0 \"lol\">\n";
    // Each level refers ten times to the one below: lol1 stands for 10 times "lol", lol2 for 100,
    // and lol9 for 10^9, about three billion characters from a document of a few hundred bytes per
    // level at most.
    for (int level = 1; level <= 9; ++level)
    {
        document += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            document += "&lol" + std::to_string(level - 1) + ";";
        document += "\">\n";
    }
    // The reference sits in an attribute, whose value must be complete before the start tag can be
    // handled. The read fails before that, which is why no slide exists afterwards.
    document += "]>\n<Project><Slide name=\"&lol9;\"/></Project>";
    ProjectReader reader(&*project);
    EXPECT_THROW(read(reader, document), Poco::XML::SAXParseException);
    ASSERT_EQ(1u, reader.getErrors().size());
    EXPECT_EQ(ProjectReader::Syntax, reader.getErrors().front().level);
    EXPECT_TRUE(project->getSlides().isEmpty());
}

} // namespace
} // namespace Bench
