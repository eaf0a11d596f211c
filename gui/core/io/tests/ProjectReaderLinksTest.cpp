// Links read from small documents in data/: each form of end, the problems
// of links that cannot be made, and links whose ends were renamed while
// reading.
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Bench
{
namespace
{

QString dataFile(const char* name)
{
    return QString(READER_DATA_FOLDER) + "/" + name;
}

// The problems about links; the warnings on the absent plug-ins are left out.
QStringList linkProblems(const ProjectReader& reader)
{
    // The filter goes by wording, so rewording that warning in the reader would bring it into each
    // expected list here. Problems that are not about links, such as renames and merges, do pass
    // and have to be listed.
    QStringList texts;
    for (const QString& text : reader.getStringErrors())
        if (!text.contains("Cannot use"))
            texts << text;
    return texts;
}

// "<owner's parent>/<owner>.<pin>" for one end of a link; "shared:<pin>" for a shared pin.
QString endName(const PinElement* pin)
{
    // Shared pins are picked out first and named without an owner; the walk up two parents below
    // is meant for pins that belong to a block or a panel.
    if (pin->is(ElementType::SharedOutputPin))
        return "shared:" + pin->getElementName();
    // The prefix is the direct container, so a block in a group gives "G/C.out" without the flow's
    // name. A container with an empty name leaves a leading slash, as in "/Meter.value".
    const ElementBase* owner = pin->getParent();
    return owner->getParent()->getElementName() + "/" + owner->getElementName() + "." +
           pin->getElementName();
}

// Gives "output -> input" for each link in project order, with " async" added only when the link
// is not synchronous, so the expected lists check ends, order and mode at once.
QStringList linkNames(const Project& project)
{
    QStringList names;
    for (const LinkElement* link : project.getLinks())
        names << endName(link->getOutputPin()) + " -> " + endName(link->getInputPin()) +
                     (link->isSynchronous() ? "" : " async");
    return names;
}

// The reader is declared after the project because it is built from its pointer; members are
// destroyed in reverse order, so the project outlives it.
class ProjectReaderLinksTest : public ::testing::Test
{
protected:
    Testing::TestProject project{"BenchProjectReaderLinksTest"};
    ProjectReader reader{&*project};
};

TEST_F(ProjectReaderLinksTest, ScopedAndCrossLinksWithTheirProblems)
{
    reader.read(dataFile("links-cross-and-scoped.flow"));
    EXPECT_EQ((QStringList{
                  "Syntax: Only one attribute among 'inFilter', 'inGroup' or 'inPanel' is "
                  "required in 'ScopedLink' node | Line: 16",
                  "Error: cannot connect link from 'Main.Src.none' to 'Main.Dst.side' (Not "
                  "found: The output pin 'none' doesn't exist from block 'Main.Src') | Line: 17",
                  "Error: cannot connect link from panel '.Missing' to panel 'S.Dial.value' (Not "
                  "found: The output pin 'Missing' doesn't exist) | Line: 29",
                  "Error: cannot connect link from 'Other.Src.out' to 'Other.Dst.side' (Not "
                  "found: The block 'Dst' doesn't exist from flow 'Other') | Line: 32",
                  "Error: cannot connect link from block 'Main.Src.out' to panel 'Dial.value' "
                  "(Not found: The panel 'Dial' doesn't exist) | Line: 34",
              }),
              linkProblems(reader));
    EXPECT_EQ((QStringList{"Main/Src.out -> Main/Dst.in", "Main/Src.out -> Main/G.gin async",
                           "shared:Shared -> S/Gauge.value"}),
              linkNames(*project));
}

// The limit is 2.8.0: from that format on a Link element is passed over without a problem, so the
// link count is the only trace of the difference.
TEST_F(ProjectReaderLinksTest, OldLinksAreReadOnlyBeforeTheScopedForm)
{
    // The % stands for the format and must stay the first one in the text, since find('%') below
    // replaces the first it meets.
    const std::string document = R"(<Project format="%">
	<FilterManager name="Main">
		<Filter type="BlockGain" pluginName="Absent" name="Src"><Output name="out"/></Filter>
		<Filter type="BlockGain" pluginName="Absent" name="Dst">
			<Input name="in" blocking="false" bufferType="fifo" bufferSize="1"/>
		</Filter>
	</FilterManager>
	<Link synchronous="true" outManager="Main" outFilter="Src" outPin="out" inManager="Main" inFilter="Dst" inPin="in"/>
</Project>)";
    // 2.7.9 and 2.8.0 sit on either side of the limit; 2.7.0 and 3.0.0 check that the rule holds
    // further away from it.
    const struct
    {
        const char* format;
        int links;
    } cases[] = {{"2.7.0", 1}, {"2.7.9", 1}, {"2.8.0", 0}, {"3.0.0", 0}};
    for (const auto& c : cases)
    {
        // A new project for each case keeps the link count starting at zero and stops the flow and
        // its blocks from meeting those of the case before.
        Testing::TestProject fresh{"BenchProjectReaderLinksTest"};
        ProjectReader oneReader(&*fresh);
        std::string text = document;
        text.replace(text.find('%'), 1, c.format);
        std::istringstream input(text);
        oneReader.read(input);
        EXPECT_EQ(QStringList(), linkProblems(oneReader)) << c.format;
        EXPECT_EQ(c.links, fresh->getLinks().size()) << c.format;
    }
}

// The link into the slide starts at the shared pin, not at a block of the flow, and keeps its
// asynchronous mode.
TEST_F(ProjectReaderLinksTest, OldFlowToSlideLinkGoesThroughTheSharedPin)
{
    reader.read(dataFile("links-old-flow-to-slide.flow"));
    EXPECT_EQ(QStringList(), linkProblems(reader));
    EXPECT_EQ((QStringList{"Main/Src.out -> Main/Dst.in", "shared:Shared -> S/Gauge.value async"}),
              linkNames(*project));
}

TEST_F(ProjectReaderLinksTest, LinksAreMisplacedOutsideTheirContainers)
{
    // None of the blocks or panels named here exist, yet the problems are about the place of the
    // nodes. A misplaced link is thus reported for its position and not for its missing ends.
    std::istringstream input(R"(<Project format="3.0.0">
	<ScopedLink synchronous="true" outFilter="A" outPin="o" inFilter="B" inPin="i"/>
	<Slide name="S">
		<CrossLink synchronous="true" outPin="o" inPanel="P" inSlide="S" inPin="i"/>
	</Slide>
</Project>)");
    reader.read(input);
    EXPECT_EQ((QStringList{"Syntax: Cannot manage 'ScopedLink' node outside of 'FilterManager' or "
                           "'Group' nodes | Line: 2",
                           "Syntax: Cannot manage 'CrossLink' node | Line: 4"}),
              linkProblems(reader));
}

// The same document read twice: the second copy's ends were all renamed.
TEST_F(ProjectReaderLinksTest, LinksOfARenamedSlideJoinItsOwnPanels)
{
    reader.read(dataFile("links-on-renamed-slide.flow"));
    // The same reader and project are used again, so the second Intro meets the first and becomes
    // Intro2.
    reader.read(dataFile("links-on-renamed-slide.flow"));
    EXPECT_EQ(
        (QStringList{
            "Warning: renaming slide 'Intro' in 'Intro2' (already used in project) | Line: 3"}),
        linkProblems(reader));
    // The file says the same names both times. Looked up as written, the second link would join
    // the panels of the first Intro; it has to follow the rename made during its own read.
    EXPECT_EQ((QStringList{"Intro/Knob.value -> Intro/Gauge.value",
                           "Intro2/Knob.value -> Intro2/Gauge.value"}),
              linkNames(*project));
}

TEST_F(ProjectReaderLinksTest, BlockRenamesInAMergedFlowReachLinksAfterIt)
{
    reader.read(dataFile("links-after-merged-flow.flow"));
    reader.read(dataFile("links-after-merged-flow.flow"));
    const FilterManagerElement* flow = project->getFilterManager("Main");
    // Asserted, not just expected, because the lines below index positions 2 and 3. The first read
    // fills 0 and 1, the merged copy the next two.
    ASSERT_EQ(4, flow->getFilters().size());
    // The new names are taken from the project instead of being written out, so the test checks
    // where the links go and not how names are chosen.
    const QString gain = flow->getFilters()[2]->getElementName();
    const QString sink = flow->getFilters()[3]->getElementName();
    const QString meter = project->getPanels()[1]->getElementName();
    // Without a real rename, the last two expected links would read the same as the first two and
    // prove nothing about the second copy.
    EXPECT_NE("Gain", gain);
    EXPECT_EQ((QStringList{"Main/Gain.out -> Main/Sink.in", "Main/Gain.out -> /Meter.value",
                           "Main/" + gain + ".out -> Main/" + sink + ".in",
                           "Main/" + gain + ".out -> /" + meter + ".value"}),
              linkNames(*project));
}

// Old pin names reach their new pins; a pin that no longer exists makes no link.
TEST_F(ProjectReaderLinksTest, RenamedAndRemovedPins)
{
    reader.read(dataFile("links-to-renamed-pins.flow"));
    // A removed pin turns into an empty name, hence "Main.Max." with nothing after the dot and the
    // pin '' in the reason. The merge warning is in the list because linkProblems drops only the
    // "Cannot use" texts.
    EXPECT_EQ((QStringList{
                  "Error: cannot connect link from block 'Main.Max.' to block 'Main.Dst.side' (Not "
                  "found: The output pin '' doesn't exist from block 'Main.Max') | Line: 17",
                  "Warning: merging flow 'Main' with previous (already used in project) | Line: 18",
                  "Error: cannot connect link from 'Main.Max.' to 'Main.Meter.value' (Not "
                  "found: The output pin '' doesn't exist from block 'Main.Max') | Line: 19",
              }),
              linkProblems(reader));
    EXPECT_EQ((QStringList{"Main/Max.out -> Main/Dst.in"}), linkNames(*project));
}

// Older files named a block in its position element; links name it as the block element did.
TEST_F(ProjectReaderLinksTest, OldLinkFindsABlockRenamedByItsPositionElement)
{
    // The block is declared as Gain, its position element calls it Amp, and the link still says
    // Gain. The reader has to keep the declared name as a way to the block after the rename for
    // the link to be made.
    std::istringstream input(R"(<CvxProject calvexlab="2.3.0">
	<FilterManager name="Main">
		<Filter type="BlockGain" pluginName="Absent" name="Gain">
			<FilterItem xPosition="1" yPosition="2" shortName="Amp"/>
			<Output name="out"/>
		</Filter>
		<Filter type="BlockGain" pluginName="Absent" name="Dst">
			<Input name="in" blocking="false" bufferType="fifo" bufferSize="1"/>
		</Filter>
	</FilterManager>
	<Link synchronous="true" outManager="Main" outFilter="Gain" outPin="out" inManager="Main" inFilter="Dst" inPin="in"/>
</CvxProject>)");
    reader.read(input);
    EXPECT_EQ(QStringList(), linkProblems(reader));
    EXPECT_EQ((QStringList{"Main/Amp.out -> Main/Dst.in"}), linkNames(*project));
}

// A snippet pasted twice into one flow: the second copy's blocks and group
// take new names, and its links, in the flow and inside the group, join the
// new elements.
TEST_F(ProjectReaderLinksTest, PastedLinksJoinTheRenamedCopies)
{
    // The blocks stand directly under the root, with no flow around them, so the document alone
    // does not say where they belong. The group's own link comes before the outer one, which fixes
    // the order of the links expected below.
    const std::string snippet = R"(<Snippet format="3.0.0">
	<Filter type="BlockGain" pluginName="Absent" name="A"><Output name="out"/></Filter>
	<Filter type="BlockGain" pluginName="Absent" name="B">
		<Input name="in" blocking="false" bufferType="fifo" bufferSize="1"/>
	</Filter>
	<Group name="G" x="0" y="0">
		<Filter type="BlockGain" pluginName="Absent" name="C"><Output name="out"/></Filter>
		<Filter type="BlockGain" pluginName="Absent" name="D">
			<Input name="in" blocking="false" bufferType="fifo" bufferSize="1"/>
		</Filter>
		<ScopedLink outFilter="C" outPin="out" inFilter="D" inPin="in" synchronous="false"/>
	</Group>
	<ScopedLink outFilter="A" outPin="out" inFilter="B" inPin="in" synchronous="true"/>
</Snippet>)";
    FilterManagerElement* flow = project->createFilterManager("Main");
    for (int paste = 0; paste < 2; ++paste)
    {
        // Names the flow that receives the snippet. It is set before each read, so the second
        // paste goes into Main whatever the first one left as current element.
        reader.setCurrentElement(flow);
        // A new stream for each paste, because the first read has consumed the previous one.
        std::istringstream input(snippet);
        reader.read(input);
    }
    // All three warnings come from the second paste. C and D give none: they lie in the new group
    // G2, where their names are still free.
    EXPECT_EQ((QStringList{
                  "Warning: renaming block 'A' into 'A2' from Main (already used in the project) "
                  "| Line: 2",
                  "Warning: renaming block 'B' into 'B2' from Main (already used in the project) "
                  "| Line: 3",
                  "Warning: renaming group 'G' into 'G2' from Main (already used in the project) "
                  "| Line: 6",
              }),
              linkProblems(reader));
    // The second paste's links must reach A2, B2 and the blocks in G2, though the snippet names A,
    // B, C and D both times. Only the links inside the groups are async, from synchronous="false".
    EXPECT_EQ((QStringList{"G/C.out -> G/D.in async", "Main/A.out -> Main/B.in",
                           "G2/C.out -> G2/D.in async", "Main/A2.out -> Main/B2.in"}),
              linkNames(*project));
}

} // namespace
} // namespace Bench
