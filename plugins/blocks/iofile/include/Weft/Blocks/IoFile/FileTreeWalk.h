// The files of a folder tree, depth first in the order the system lists
// them. Each real folder is walked once, so a link back up the tree ends.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace Weft
{
namespace Blocks
{

class FileTreeWalk
{
public:
    using Visitor = std::function<void(const std::string& path)>;

    explicit FileTreeWalk(bool recursive) : _recursive(recursive) {}

    // Paths are the folder text followed by "/" and the names below it.
    // Poco::FileException and its kin when a folder cannot be listed; the
    // files met before it have been visited.
    void walk(const std::string& folder, const Visitor& visit);

private:
    bool _recursive;
    std::set<std::pair<unsigned long long, unsigned long long>> _walked;
};

} // namespace Blocks
} // namespace Weft
