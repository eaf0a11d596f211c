// Copy and paste of elements on a real project with blocks of the pin test
// plug-in: which links travel with a copy, pasting into a group and twice
// into one flow while the flows run, the problems a paste reports, one undo
// step per paste, and data that carries no snippet.
#include "Weft/Core/FilterManager.h"

#include "Bench/ElementClipboard.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/LinkElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Eventually.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>
#include <QMimeData>
#include <QRegularExpression>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using ElementHelpers::copyElements;
using ElementHelpers::pasteElements;

// Keeps the order of the list, so comparisons also check the order in which blocks were added.
QStringList namesOf(const QList<FilterElement*>& blocks)
{
    QStringList names;
    for (const FilterElement* block : blocks)
        names << block->getElementName();
    return names;
}

// The word boundary ends the tag name: "Filter" matches "<Filter type=..." but not a longer name
// that begins the same way. Closing tags are not counted because of their slash.
int countOf(const QString& text, const char* tag)
{
    return text.count(QRegularExpression(QString("<") + tag + "\\b"));
}

// The property is text; std::stoi throws if it does not start with a number, which would fail the
// test.
int received(const FilterElement* block)
{
    return std::stoi(block->getPropertyValue("Received"));
}

class ElementClipboardTest : public ::testing::Test
{
protected:
    FilterElement* add(FilterGroupElementBase* container, const QString& name,
                       const QString& type = "FilterPinList")
    {
        return pins.add(container, name, type);
    }

    // The source end is always the pin "out", so only the input has to be named.
    LinkElement* link(FilterElement* from, FilterElement* to, const char* input)
    {
        return pins.project()->createLink(from->getOutputPin("out"), to->getInputPin(input), false);
    }

    // The copied snippet's text.
    static QString copied(const QList<ElementBase*>& elements)
    {
        // The caller owns the returned data. A null result means nothing was copied and becomes a
        // null string, which callers tell apart by isNull().
        std::unique_ptr<QMimeData> data(copyElements(elements));
        return data ? MimeDataHelper::extractProjectSnippet(*data) : QString();
    }

    // Declared first because the undo engine below is built on its project. Members are destroyed
    // in reverse order, so the engine goes before the stack and the project it uses.
    Testing::PinTestProject pins{"BenchElementClipboardTest"};
    QUndoStack stack;
    UndoEngine undo{pins.project(), stack};
};

TEST_F(ElementClipboardTest, LinksTravelOnlyBetweenTwoCopiedElements)
{
    FilterElement* a = add(pins.flow(), "a");
    FilterElement* b = add(pins.flow(), "b");
    FilterElement* c = add(pins.flow(), "c");
    LinkElement* ab = link(a, b, "in");
    FilterGroupElement* g = pins.flow()->createGroup("G");
    g->createInputPin("gin");
    pins.project()->createLink(c->getOutputPin("out"), g->getInputPin("gin"), false);
    // Drops the steps recorded while building the project, so that the count at the end shows only
    // what copying did.
    stack.clear();

    // A link is copied when both its ends are, whether or not it was selected. {ab, c} gives one
    // block and no link: a and b are absent, and the link from c to the group lacks its other end.
    // {g, c} brings that link along.
    const struct
    {
        const char* what;
        QList<ElementBase*> elements;
        int blocks; // -1: nothing copied
        int groups;
        int links;
    } cases[] = {
        {"two linked blocks", {a, b}, 2, 0, 1},
        {"the same, the other way round", {b, a}, 2, 0, 1},
        {"one of them", {a}, 1, 0, 0},
        {"a link without its blocks", {ab, c}, 1, 0, 0},
        {"a block and the group it feeds", {g, c}, 1, 1, 1},
        {"links only", {ab}, -1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QString snippet = copied(c.elements);
        if (c.blocks < 0)
        {
            // Null, not merely empty: links alone give no data at all.
            EXPECT_TRUE(snippet.isNull());
            continue;
        }
        EXPECT_EQ(countOf(snippet, "Snippet"), 1);
        EXPECT_EQ(countOf(snippet, "Filter"), c.blocks);
        EXPECT_EQ(countOf(snippet, "Group"), c.groups);
        EXPECT_EQ(countOf(snippet, "ScopedLink"), c.links);
    }
    // Copying changes nothing and records nothing.
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(ElementClipboardTest, PasteIntoAGroup)
{
    FilterElement* a = add(pins.flow(), "a");
    FilterElement* b = add(pins.flow(), "b");
    link(a, b, "in");
    // Copied before the group exists and pasted after, so the data must stand on its own.
    std::unique_ptr<QMimeData> data(copyElements({a, b}));
    FilterGroupElement* g = pins.flow()->createGroup("G");
    // Clears the steps of the setup, so that the one step counted below is the paste.
    stack.clear();

    QList<ElementBase*> pasted;
    QStringList errors;
    pasteElements(data.get(), g, pasted, errors);

    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(namesOf(g->getFilters()), (QStringList{"a", "b"}));
    FilterElement* ga = g->getFilter("a");
    FilterElement* gb = g->getFilter("b");
    // The names stay "a" and "b" although the flow has blocks of the same names: only names within
    // the target container clash. The link is looked up between the new blocks, not the originals.
    LinkElement* inner = pins.project()->tryGetLink(ga->getOutputPin("out"), gb->getInputPin("in"));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->isActive());
    // Blocks come first and links after them, and the link is listed although only blocks were
    // selected for copying.
    EXPECT_EQ(pasted, (QList<ElementBase*>{ga, gb, inner}));
    EXPECT_EQ(namesOf(pins.flow()->getFilters()), (QStringList{"a", "b"}));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), QString("Paste items"));
}

TEST_F(ElementClipboardTest, PastingTwiceIntoARunningFlowGivesNewNamesAndOneUndoEach)
{
    FilterElement* source = add(pins.flow(), "source");
    FilterElement* sink = add(pins.flow(), "sink", "FilterVariadic");
    link(source, sink, "in#1");
    std::unique_ptr<QMimeData> data(copyElements({source, sink}));
    // Started before the pastes, so that blocks are added to a flow that is already running.
    pins.startFlows();
    stack.clear();

    QList<ElementBase*> first, second;
    // Filled beforehand to show that a paste clears the errors of an earlier one.
    QStringList errors{"left from before"};
    // The other flow is empty, so the first paste keeps the names; the second finds them taken and
    // gets source2 and sink2.
    pasteElements(data.get(), pins.otherFlow(), first, errors);
    pasteElements(data.get(), pins.otherFlow(), second, errors);

    // The renames are warnings, which a paste does not report.
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(namesOf(pins.otherFlow()->getFilters()),
              (QStringList{"source", "sink", "source2", "sink2"}));
    FilterElement* source2 = pins.otherFlow()->getFilter("source2");
    FilterElement* sink2 = pins.otherFlow()->getFilter("sink2");
    LinkElement* copy =
        pins.project()->tryGetLink(source2->getOutputPin("out"), sink2->getInputPin("in#1"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(second, (QList<ElementBase*>{source2, sink2, copy}));
    // The original link in the first flow and one for each paste.
    EXPECT_EQ(pins.project()->getLinks().size(), 3);
    EXPECT_TRUE(pins.other().isStarted());
    // Values arrive while the flow runs, so this polls instead of looking once. A count above zero
    // shows that the pasted link really carries data.
    EXPECT_TRUE(Testing::eventually([&] { return received(sink2) > 0; }));

    ASSERT_EQ(stack.count(), 2);
    // Takes back the whole second paste, both blocks and the link: the links go from 3 to 2 and
    // the first paste stays.
    stack.undo();
    EXPECT_EQ(namesOf(pins.otherFlow()->getFilters()), (QStringList{"source", "sink"}));
    EXPECT_EQ(pins.project()->getLinks().size(), 2);
    // Asks the running flow itself, not the project's elements, so a block left behind there would
    // be noticed.
    EXPECT_FALSE(pins.other().hasFilter("sink2"));
    stack.undo();
    EXPECT_TRUE(pins.otherFlow()->getFilters().isEmpty());
    EXPECT_EQ(pins.project()->getLinks().size(), 1);
    // An undo macro left open would swallow later commands, so none may be pending.
    EXPECT_EQ(undo.getPendingMacroCount(), 0);
}

TEST_F(ElementClipboardTest, ErrorsAreReportedWarningsAreNot)
{
    // Takes the name "a", so the pasted block has to be renamed to "a2".
    add(pins.flow(), "a");
    const std::string block = "<Filter type=\"FilterPinList\" pluginName=\"PinTest\" name=\"";
    std::unique_ptr<QMimeData> data(MimeDataHelper::exportProjectSnippet(QString::fromStdString(
        "<Snippet format=\"3.0.0\">\n" + block + "a\"/>\n" +
        "<ScopedLink synchronous=\"true\" outFilter=\"a\" outPin=\"out\" inFilter=\"nowhere\" "
        "inPin=\"in\"/>\n</Snippet>")));

    QList<ElementBase*> pasted;
    QStringList errors;
    pasteElements(data.get(), pins.flow(), pasted, errors);

    // The rename and the failed link are both problems, but only the link is an error. Its message
    // says a2 where the snippet says a, so link ends follow the renaming.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Error: cannot connect link from 'Main.a2.out' to "
                                     "'Main.nowhere.in'"))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(" | Line: 3")) << errors[0].toStdString();
    // The block stays pasted although its link failed, and the failed link is not listed.
    EXPECT_EQ(pasted, (QList<ElementBase*>{pins.flow()->getFilter("a2")}));
}

TEST_F(ElementClipboardTest, AFailedReadStillReportsAndClosesItsUndoStep)
{
    // The end tag does not match the open <Unclosed>, so the XML breaks only after the block
    // "kept" has been read.
    std::unique_ptr<QMimeData> data(MimeDataHelper::exportProjectSnippet(
        "<Snippet format=\"3.0.0\">\n"
        "<Filter type=\"FilterPinList\" pluginName=\"PinTest\" name=\"kept\"/>\n"
        "<Unclosed></Snippet>"));

    QList<ElementBase*> pasted;
    QStringList errors;
    // The exception leaves, yet both lists must already be filled, so the caller can show what was
    // pasted and why it stopped.
    EXPECT_THROW(pasteElements(data.get(), pins.flow(), pasted, errors), Poco::Exception);

    EXPECT_EQ(pasted, (QList<ElementBase*>{pins.flow()->getFilter("kept")}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Syntax: ")) << errors[0].toStdString();
    EXPECT_EQ(undo.getPendingMacroCount(), 0);
    ASSERT_EQ(stack.count(), 1);
    // The partial paste is one complete step, so a single undo removes what it left.
    stack.undo();
    EXPECT_FALSE(pins.flow()->hasFilter("kept"));
}

TEST_F(ElementClipboardTest, DataWithoutASnippetChangesNothing)
{
    auto textOnly = std::make_unique<QMimeData>();
    // Looks like a snippet but is plain text; only data under the snippet's own MIME type counts.
    textOnly->setText("<Snippet format=\"3.0.0\"/>");
    std::unique_ptr<QMimeData> empty(MimeDataHelper::exportProjectSnippet(QString("")));
    auto corrupt = std::make_unique<QMimeData>();
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    corrupt->setData(MimeDataHelper::MimeType::xmlSnippet, QByteArray("\x00\x00\x01", 3));

    const struct
    {
        const char* what;
        // Not owned: the pointers above keep the data alive until the end of the test.
        const QMimeData* data;
        bool throws;
    } cases[] = {
        {"no data at all", nullptr, false},
        {"text only", textOnly.get(), false},
        {"an empty snippet", empty.get(), false},
        {"a corrupt payload", corrupt.get(), true},
    };
    FilterElement* a = add(pins.flow(), "a");
    stack.clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both lists start with an entry to show that they are left alone when there is no
        // snippet, unlike in a real paste, which clears the errors first.
        QList<ElementBase*> pasted{a};
        QStringList errors{"kept"};
        if (c.throws)
            EXPECT_THROW(pasteElements(c.data, pins.flow(), pasted, errors),
                         Poco::DataFormatException);
        else
            pasteElements(c.data, pins.flow(), pasted, errors);
        EXPECT_EQ(pasted, QList<ElementBase*>{a});
        EXPECT_EQ(errors, QStringList{"kept"});
        EXPECT_EQ(namesOf(pins.flow()->getFilters()), QStringList{"a"});
        // Even an empty undo step would count here, so none may be opened before a snippet is
        // found.
        EXPECT_EQ(stack.count(), 0);
    }
}

} // namespace
} // namespace Bench
