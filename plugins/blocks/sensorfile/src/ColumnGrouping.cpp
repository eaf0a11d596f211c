/*
 * Folds runs of neighbouring columns whose names start alike into one named group with a width, so
 * that a set of single columns can be handled as one wider value.
 */
#include "Weft/Blocks/SensorFile/ColumnGrouping.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

std::size_t commonPrefixLength(const std::string& a, const std::string& b)
{
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(mismatch.first - a.begin());
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A taken name gets a number from 2 up: a second "acc_" becomes "acc__2", a third "acc__3".
void addGroup(std::vector<ColumnGroup>& groups, const std::string& name, int width)
{
    const auto taken = [&groups](const std::string& candidate)
    {
        return std::any_of(groups.begin(), groups.end(),
                           [&candidate](const ColumnGroup& g) { return g.name == candidate; });
    };
    std::string unique = name;
    for (int number = 2; taken(unique); ++number)
        unique = name + "_" + std::to_string(number);
    groups.push_back({unique, width});
}

} // namespace

// With minSize 3, {"acc_x", "acc_y", "acc_z", "t"} gives {"acc_", 3} and {"t", 1}: the first two
// names share 4 characters, "acc_z" has the same length and prefix, and "t" does not.
std::vector<ColumnGroup> groupColumns(const std::vector<std::string>& columns, int minSize)
{
    std::vector<ColumnGroup> groups;
    const std::size_t count = columns.size();
    std::size_t i = 0;
    while (i < count)
    {
        const std::string& name = columns[i];
        const std::size_t shared =
            i + 1 < count ? commonPrefixLength(name, columns[i + 1]) : std::size_t(0);
        // The last column has no neighbour to compare with. The test for 0 prevents a group with
        // an empty prefix when minSize is 0.
        if (i + 1 == count || shared == 0 || shared < static_cast<std::size_t>(minSize))
        {
            addGroup(groups, name, 1);
            ++i;
            continue;
        }
        const std::string prefix = name.substr(0, shared);
        std::size_t width = 2;
        while (i + width < count && columns[i + width].size() == name.size() &&
               startsWith(columns[i + width], prefix))
            ++width;
        addGroup(groups, prefix, static_cast<int>(width));
        i += width;
    }
    return groups;
}

} // namespace Blocks
} // namespace Weft
