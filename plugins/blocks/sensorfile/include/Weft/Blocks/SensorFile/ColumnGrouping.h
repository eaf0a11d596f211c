// Groups the columns of a sensor file into output pins: neighbouring columns
// whose names share a leading part of at least minSize characters (ACCX, ACCY,
// ACCZ) make one pin named after that part (ACC). A group name met again gets
// a number ("A_2"), so that every group covers its own consecutive columns.
#pragma once

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

struct ColumnGroup
{
    std::string name;
    int width;

    bool operator==(const ColumnGroup& other) const
    {
        return name == other.name && width == other.width;
    }
};

std::vector<ColumnGroup> groupColumns(const std::vector<std::string>& columns, int minSize);

} // namespace Blocks
} // namespace Weft
