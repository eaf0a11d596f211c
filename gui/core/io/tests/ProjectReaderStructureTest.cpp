// Roots, snippets, slides and flows read into a real project.
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"
#include "QtUtil/ColorText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Bench
{
namespace
{

// Tests feed whole documents as text to one reader and one project, then compare the recorded
// problems and the names of the slides and flows that exist afterwards. Both objects last for the
// whole test, so effects add up from one read to the next.
class ProjectReaderStructureTest : public ::testing::Test
{
protected:
    // Returns the problems of this and of earlier reads. An empty list after a second call thus
    // also says that the first one had none.
    QStringList read(const std::string& document)
    {
        std::istringstream input(document);
        reader.read(input);
        return reader.getStringErrors();
    }
    QStringList slideNames() const
    {
        QStringList names;
        for (const SlideElement* slide : project->getSlides())
            names << slide->getElementName();
        return names;
    }
    // The names come in the project's order, so a comparison also shows where a flow was inserted
    // and that a refused one is absent.
    QStringList flowNames() const
    {
        QStringList names;
        for (const FilterManagerElement* flow : project->getFilterManagers())
            names << flow->getElementName();
        return names;
    }

    Testing::TestProject project{"BenchProjectReaderStructureTest"};
    // Declared after the project because it is constructed with the project's address.
    ProjectReader reader{&*project};
};

// For a refused root, refusal holds the version number that is put in place of %1 in the shared
// message.
struct RootCase
{
    const char* root;    // attributes of the root
    const char* refusal; // the whole problem text, or empty when read
};

TEST_F(ProjectReaderStructureTest, RootVersionDecidesWhetherTheFileIsRead)
{
    const char* const tooNew = "Error: Quillbench is not able to read this project file. This "
                               "project file requires the version %1 or above. | Line: 1";
    // The limit is exact: 3.0.0 is read and 3.0.1 is refused. The last two roots take their
    // version from the older attribute and not from format, so 2.0.0 is read beside format 9.0.0,
    // and 3.2.0 is refused beside format 2.0.0. A root without a version is read too.
    const RootCase cases[] = {
        {"<Project format=\"3.0.1\">", "3.0.1"},
        {"<Project format=\"3.1.0\">", "3.1.0"},
        {"<Project format=\"3.0.0\">", ""},
        {"<Project format=\"2.9.0\">", ""},
        {"<Project>", ""},
        {"<Calvexlab2 calvexlab=\"2.0.0\" format=\"9.0.0\">", ""},
        {"<CvxProject calvexlab=\"3.2.0\" format=\"2.0.0\">", "3.2.0"},
    };
    for (const RootCase& c : cases)
    {
        // A new project and reader, hiding the one from the fixture, keep the problems and the
        // counts of one case out of the next.
        Testing::TestProject fresh("BenchProjectReaderStructureTest");
        ProjectReader reader(&*fresh);
        const std::string root = c.root;
        // Takes the tag name out of the root text. In "<Project format=..." the first space is at
        // index 8, so 7 characters from index 1 give "Project"; in "<Project>" the bracket is at
        // the same place.
        const std::string end = "</" + root.substr(1, root.find_first_of(" >") - 1) + ">";
        std::istringstream input(root + "<Slide name=\"Intro\"/><FilterManager name=\"Main\"/>" +
                                 end);
        reader.read(input);
        if (*c.refusal)
        {
            EXPECT_EQ(QStringList{QString(tooNew).arg(c.refusal)}, reader.getStringErrors())
                << c.root;
            // A refused file must leave nothing behind, although the text holds a slide and a flow
            // that could have been read.
            EXPECT_TRUE(fresh->getSlides().isEmpty()) << c.root;
            EXPECT_TRUE(fresh->getFilterManagers().isEmpty()) << c.root;
            EXPECT_TRUE(reader.getAddedElements().isEmpty()) << c.root;
        }
        else
        {
            EXPECT_TRUE(reader.getErrors().empty()) << c.root;
            EXPECT_EQ(1, fresh->getSlides().size()) << c.root;
            EXPECT_EQ(1, fresh->getFilterManagers().size()) << c.root;
        }
    }
}

TEST_F(ProjectReaderStructureTest, VersionChildIsCheckedAgain)
{
    EXPECT_EQ(QStringList{"Error: Quillbench is not able to read this project file. This project "
                          "file requires the version 3.0.1 or above. | Line: 2"},
              read("<Project format=\"3.0.0\">\n<Calvexlab2 format=\"3.0.1\"/>\n"
                   "<Slide name=\"Intro\"/>\n</Project>"));
    EXPECT_TRUE(project->getSlides().isEmpty());
}

TEST_F(ProjectReaderStructureTest, RootCarriesOldProjectAttributesAndTheSaveDate)
{
    // Set beforehand to show that the author attribute of the root replaces a value the project
    // already has.
    project->setProperty("Author", "Ann");
    // The date is a number of seconds since the epoch with commas between the thousands; they must
    // be skipped to get 1600000000.
    EXPECT_TRUE(read("<Project format=\"2.9.0\" version=\"1.2\" description=\"Demo\" "
                     "author=\"Bob\" date=\"1,600,000,000\"/>")
                    .isEmpty());
    EXPECT_EQ("1.2", project->getPropertyValue("Version"));
    EXPECT_EQ("Demo", project->getPropertyValue("Description"));
    EXPECT_EQ("Bob", project->getPropertyValue("Author"));
    EXPECT_EQ(1600000000, project->getSaveDate().toSecsSinceEpoch());

    // A date that cannot be read is passed over without a problem, and the save date from the
    // first document stays.
    EXPECT_TRUE(read("<Project date=\"yesterday\"/>").isEmpty());
    EXPECT_EQ(1600000000, project->getSaveDate().toSecsSinceEpoch());
}

// Three snippets go through the same reader: one without a format, one too new and one supported.
// Only the last may create its slide.
TEST_F(ProjectReaderStructureTest, SnippetNeedsASupportedFormat)
{
    EXPECT_EQ(QStringList{"Syntax: missing 'format' attribute from 'Snippet' node | Line: 1"},
              read("<Snippet><Slide name=\"A\"/></Snippet>"));
    EXPECT_EQ((QStringList{"Syntax: missing 'format' attribute from 'Snippet' node | Line: 1",
                           "Error: Quillbench is not able to read this snippet. This snippet "
                           "requires the version 3.1.0 or above. | Line: 2"}),
              read("\n<Snippet format=\"3.1.0\"><Slide name=\"B\"/></Snippet>"));
    EXPECT_TRUE(project->getSlides().isEmpty());
    // Still two problems, so this read added none.
    EXPECT_EQ(2, read("<Snippet format=\"3.0.0\"><Slide name=\"C\"/></Snippet>").size());
    EXPECT_EQ(QStringList{"C"}, slideNames());
}

TEST_F(ProjectReaderStructureTest, SlidesWithTheSameNameAreRenamed)
{
    EXPECT_EQ(
        (QStringList{"Warning: renaming slide 'Intro' in 'Intro2' (already used in project) | "
                     "Line: 3"}),
        read("<Project>\n<Slide name=\"Intro\"/>\n<Slide name=\"Intro\"/>\n</Project>"));
    EXPECT_EQ((QStringList{"Intro", "Intro2"}), slideNames());
}

// Unlike slides, flows of one name become a single flow. The later element wins, so the period
// goes from 20 to 30, and both spellings, minPeriod and MinPeriod, are accepted.
TEST_F(ProjectReaderStructureTest, FlowsOfTheSameNameAreMerged)
{
    EXPECT_EQ((QStringList{"Warning: merging flow 'Main' with previous (already used in project) | "
                           "Line: 3"}),
              read("<Project>\n<FilterManager name=\"Main\" minPeriod=\"20\" color=\"#8090a0\"/>\n"
                   "<FilterManager name=\"Main\" MinPeriod=\"30\"/>\n</Project>"));
    EXPECT_EQ(QStringList{"Main"}, flowNames());
    FilterManagerElement* flow = project->getFilterManager("Main");
    EXPECT_EQ("30", flow->getPropertyValue("MinPeriod"));
    // The merged element had no colour: the flow takes a newly chosen one.
    EXPECT_NE("#8090a0", flow->getPropertyValue("Color"));
    // The flow counts once among the added elements, although two elements of the document
    // contributed to it.
    EXPECT_EQ(1, reader.getAddedElements().size());
}

// The refused attributes do not have the same effect: 'Slow', whose period is no integer, is not
// made at all, while 'Bad' and 'Far' are in the project in spite of their problems.
TEST_F(ProjectReaderStructureTest, FlowAttributes)
{
    EXPECT_EQ(
        (QStringList{
            "Error: wrong format for 'color' attribute | Line: 2",
            "Error: Wrong format for 'minPeriod' attribute (should be an integer) | Line: 3",
            "Error: cannot create flow 'Far' (5000 does not fit in [0;1000], (step : 1)) | Line: 4",
        }),
        read("<Project>\n<FilterManager name=\"Bad\" color=\"no colour\"/>\n"
             "<FilterManager name=\"Slow\" minPeriod=\"ten\"/>\n"
             "<FilterManager name=\"Far\" minPeriod=\"5000\"/>\n"
             "<FilterManager name=\"Old\" MinPeriod=\"40\"/>\n</Project>"));
    EXPECT_EQ((QStringList{"Bad", "Far", "Old"}), flowNames());
    EXPECT_EQ("40", project->getFilterManager("Old")->getPropertyValue("MinPeriod"));
    // Compared with the setting and not with a fixed number, so the test holds whatever the
    // configured minimum is.
    EXPECT_EQ(std::to_string(Settings::instance().get_weft_filterManagerMinPeriod()),
              project->getFilterManager("Bad")->getPropertyValue("MinPeriod"));
    // The bad colour is replaced by a chosen one: the default, as no flow was there.
    std::string chosen;
    // Settings gives a QColor and the property gives text, so the colour is written in the
    // property text form before the two are compared.
    Weft::Core::PropertyTextForm<QColor>::write(
        Settings::instance().get_colors_defaultFilterManager(), chosen);
    EXPECT_EQ(chosen, project->getFilterManager("Bad")->getPropertyValue("Color"));
}

} // namespace
} // namespace Bench
