// Points a loaded library's imports of some functions (the slots its calls
// and address loads go through) at functions of ours, so that what it calls
// by those names is ours from then on. The relocations are read from the
// descriptor the library was loaded from, every offset, size and count
// checked against the file first; each slot lies in a segment of the
// library, and a read-only one is written by lifting its protection for
// the write.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct link_map;

namespace Util
{
namespace System
{
namespace Private
{

namespace ImportSlots
{

// The function names and what each now leads to.
using Replacements = std::vector<std::pair<std::string, void*>>;

// Poco::LibraryLoadException naming path when the relocations cannot be
// read or a slot cannot be written.
void replace(const link_map& library, int fd, const std::string& path,
             const Replacements& replacements);

} // namespace ImportSlots

} // namespace Private
} // namespace System
} // namespace Util
