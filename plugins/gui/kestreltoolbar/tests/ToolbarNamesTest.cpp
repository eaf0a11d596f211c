// Free names for the blocks the tool bar adds or renames.
#include "Bench/ToolbarNames.h"

#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

TEST(ToolbarNamesTest, NumbersGoUpAndDeviceNamesGetAHashNumber)
{
    // An empty current asks for a free name for a new block, otherwise the block called current is
    // renamed. In the rename rows its own name also counts as taken: Flow over Flow gives Flow2,
    // while KX5170 gets #1 and keeps its digits.
    struct Case
    {
        const char* current; // empty: nextFreeName
        const char* wanted;
        std::vector<const char*> taken;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Flow", {}, "Flow"},
        {"", "Flow", {"Flow"}, "Flow2"},
        {"", "Flow", {"Flow", "Flow2"}, "Flow3"},
        {"", "Block7", {"Block7"}, "Block8"},
        {"", "Block007", {"Block007"}, "Block7"},
        {"KX5170", "KX5170", {"KX5170"}, "KX5170#1"},
        {"KX5170", "KX5170", {"KX5170", "KX5170#1"}, "KX5170#2"},
        {"KX5170", "KX5170", {}, "KX5170"},
        {"Flow", "Flow", {"Flow"}, "Flow2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.current) + " " + c.wanted);
        // Owns the elements for one row. The list holds bare pointers into it, so it is declared
        // first and outlives the list.
        std::vector<std::unique_ptr<Testing::TestElement>> owned;
        QList<ElementBase*> elements;
        for (const char* name : c.taken)
        {
            owned.push_back(std::make_unique<Testing::TestElement>(name));
            elements.append(owned.back().get());
        }
        // Wrapping wanted in std::string makes find compare text; two const char* would compare
        // addresses.
        EXPECT_EQ(std::find(c.taken.begin(), c.taken.end(), std::string(c.wanted)) != c.taken.end(),
                  hasElementNamed(elements, c.wanted));
        const QString name = *c.current ? makeUniqueName(c.current, c.wanted, elements)
                                        : nextFreeName(c.wanted, elements);
        EXPECT_EQ(c.expected, name);
    }
}

} // namespace
} // namespace Bench
