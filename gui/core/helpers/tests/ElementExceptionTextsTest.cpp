// Exception texts about elements: templates with and without containers, the
// name check and the element text appended to messages.
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementRole.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using namespace ElementHelpers;
using Testing::TestElement;

class ElementExceptionTextsTest : public ::testing::Test, protected Testing::TestTree
{
};

TEST_F(ElementExceptionTextsTest, FormatTextTable)
{
    struct Case
    {
        const char* textTemplate;
        unsigned type;
        const char* name;
        const ElementBase* container;
        const char* expected;
    };
    const Case cases[] = {
        {"Already existing @[ in @*]", ElementType::Filter, "Gain", group,
         "Already existing block 'Gain' in group 'Main.Group'"},
        {"Already existing @[ in @*]", ElementType::Filter, "Gain", nullptr,
         "Already existing block 'Gain'"},
        {"The @ doesn't exist[ from @*]", ElementType::RealInputPin, "x", &project,
         "The input pin 'x' doesn't exist"},
        {"The @ doesn't exist[ from @]", ElementType::Filter, "Gain", group,
         "The block 'Gain' doesn't exist from group 'Group'"},
        {"The @ doesn't exist[ from @*]", ElementType::FilterGroup, "Group", flow,
         "The group 'Group' doesn't exist from flow 'Main'"},
        {"No mark [at all]", ElementType::Filter, "Gain", group, "No mark [at all]"},
        {"@ alone", ElementType::Slide, "s", group, "slide 's' alone"},
        {"@ [unclosed", ElementType::Slide, "s", nullptr, "slide 's' [unclosed"},
        {"@ without @*", ElementType::Link, "l", nullptr, "link 'l' without @*"},
        {"Ünïcode @", ElementType::Filter, "Grün", nullptr, "Ünïcode block 'Grün'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatText(QString::fromUtf8(c.textTemplate), c.type, QString::fromUtf8(c.name),
                             c.container),
                  c.expected)
            << c.textTemplate;
}

TEST_F(ElementExceptionTextsTest, TextsNameElementsAndContainers)
{
    EXPECT_EQ(formatText("Lost @[ in @*]", block, group),
              "Lost block 'Gain' in group 'Main.Group'");
    EXPECT_EQ(existExceptionText(ElementType::Filter, "Gain", group),
              "Already existing block 'Gain' in group 'Main.Group'");
    EXPECT_EQ(notFoundExceptionText(ElementType::Filter, "Gain", nullptr),
              "The block 'Gain' doesn't exist");
    EXPECT_EQ(nullExceptionText(ElementType::FilterManager), "Invalid pointer of flow");

    const Poco::NotFoundException notFound = NotFoundException(block, group);
    EXPECT_EQ(notFound.message(), "The block 'Gain' doesn't exist from group 'Main.Group'");
    try
    {
        throwExistsException(block, &project);
        FAIL() << "no exception";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "Already existing block 'Gain'");
    }

    EXPECT_EQ(std::string("Cannot move ") + block, "Cannot move block 'Gain'");
    EXPECT_EQ(QString("Cannot move ") + block, "Cannot move block 'Gain'");
}

TEST(ThrowIfWrongTest, EmptyNamesAndSeparatorsInBlockAndGroupNames)
{
    struct Case
    {
        unsigned type;
        const char* name;
        const char* error; // null: accepted
    };
    const Case cases[] = {
        {ElementType::FilterManager, "", "The name of flow element cannot be empty"},
        {ElementType::Filter, "", "The name of block element cannot be empty"},
        {ElementType::Filter, "a::b", "The name of block element cannot contains '::'"},
        {ElementType::FilterGroup, "g::", "The name of group element cannot contains '::'"},
        {ElementType::EmbeddableGroup, "a::b", nullptr},
        {ElementType::FilterManager, "a::b", nullptr},
        {ElementType::Filter, "a:b", nullptr},
        {ElementType::Filter, "Gain", nullptr},
    };
    for (const Case& c : cases)
    {
        if (!c.error)
        {
            EXPECT_NO_THROW(throwIfWrong(c.type, c.name)) << c.name;
            continue;
        }
        try
        {
            throwIfWrong(c.type, c.name);
            ADD_FAILURE() << "accepted " << c.name;
        }
        catch (const Poco::IllegalStateException& e)
        {
            EXPECT_EQ(e.message(), c.error);
        }
    }
}

} // namespace
} // namespace Bench
