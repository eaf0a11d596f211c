// Kind words, icons, running-mode texts and full names of elements.
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using namespace ElementHelpers;
using Testing::TestElement;

TEST(ElementNamesTest, KindWordOfEveryWholeType)
{
    const std::pair<unsigned, const char*> cases[] = {
        {0x10, "factory"},
        {0x30, "block factory"},
        {0x50, "panel factory"},
        {0x80, "plugin"},
        {0x180, "block plugin"},
        {0x280, "panel plugin"},
        {0x400, "pin"},
        {0xC00, "input pin"},
        {0x2C00, "input pin"},
        {0x8500C00, "input pin"},
        {0x1400, "output pin"},
        {0x5400, "output pin"},
        {0x81400, "output pin"},
        {0x8301400, "output pin"},
        {0x8000, "link"},
        {0x10000, "export link"},
        {0x100000, "export pin"},
        {0x800000, "property"},
        {0x1000000, "group"},
        {0xF000004, "group"},
        {0x1000002, "flow"},
        {0x2000000, "item"},
        {0x4000000, "item"},
        {0x8000000, "item"},
        {0x1C000000, "item"},
        {0x2040000, "slide"},
        {0x6000001, "project"},
        {0x1C000008, "block"},
        {0x1C020000, "panel"},
        {0x2F000004, "custom sensor flow"},
        // Bare role bits and other values have no word.
        {0x0, ""},
        {0x1, ""},
        {0x8, ""},
        {0x100, ""},
        {0x800, ""},
        {0x20000, ""},
        {0x1C000009, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(itypeToString(c.first), c.second) << std::hex << c.first;
}

TEST(ElementNamesTest, TypeToStringAndIconFollowTheWholeType)
{
    const TestElement block("b", ElementType::Filter);
    EXPECT_STREQ(typeToString(&block), "block");

    const std::pair<unsigned, const char*> icons[] = {{0x30, ":/Bench/Filter"},
                                                      {0x1C000008, ":/Bench/Filter"},
                                                      {0x100000, ":/Bench/Pin"},
                                                      {0x8500C00, ":/Bench/InputPin"},
                                                      {0x10000, ":/Bench/Link"},
                                                      {0x1C000000, ":/Bench/MainIcon"},
                                                      {0x2F000004, ":/Bench/EmbeddableGroup"},
                                                      {0x100, ""}};
    for (const auto& c : icons)
        EXPECT_EQ(typeToIcon(c.first), c.second) << std::hex << c.first;
}

TEST(ElementNamesTest, RunningModeTexts)
{
    const std::pair<int, const char*> cases[] = {
        {0, "unknown"}, {1, "host only"}, {2, "embedded only"}, {3, "host & embedded"},
        {4, "mixed"},   {5, "unknown"},   {-1, "unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(runningModeToString(static_cast<RunningMode>(c.first)), c.second) << c.first;
}

TEST(ElementNamesTest, FullNameByDepth)
{
    TestElement project("P", ElementType::Project);
    TestElement* flow = project.addChild("F", ElementType::FilterManager);
    TestElement* group = flow->addChild("G", ElementType::FilterGroup);
    TestElement* block = group->addChild("B", ElementType::Filter);

    const std::pair<int, const char*> cases[] = {
        {0, "B"}, {1, "F/G/B"}, {2, "G/B"},    {3, "B"},        {4, ""},
        {9, ""},  {-1, "G/B"},  {-2, "F/G/B"}, {-3, "P/F/G/B"}, {-9, "P/F/G/B"}};
    for (const auto& c : cases)
        EXPECT_EQ(fullNameOf(block, c.first, "/"), c.second) << c.first;

    EXPECT_EQ(fullNameOf(block, 2, "::"), "G::B");
    EXPECT_EQ(whatIsIt(block, 0, "."), "block 'B'");
    EXPECT_EQ(whatIsIt(group, 1, "."), "group 'F.G'");
}

} // namespace
} // namespace Bench
