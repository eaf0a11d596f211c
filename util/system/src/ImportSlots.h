// Points a loaded library's imports of some functions (the slots its calls
// and address loads go through) at functions of ours, so that what it calls
// by those names is ours from then on. The relocations are read from the
// descriptor the library was loaded from, every offset, size and count
// checked against the file first; each slot lies in a writable segment of
// the library or in its part read-only after relocation. Every page keeps
// the protection it has: one the process maps read-only (the loader's whole
// pages of that part) is made writable for its stores and then given back
// that protection, read from /proc/self/maps; one it maps writable (the page
// where that part ends, with the data behind it) is written as it is.
//
// Not thread-safe: two rewrites of one library would give back each other's
// lifted protection amid the stores. OwnLoads holds one lock over each.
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

// Poco::LibraryLoadException naming path when the relocations or the
// process's mappings cannot be read, or a slot cannot be written.
void replace(const link_map& library, int fd, const std::string& path,
             const Replacements& replacements);

} // namespace ImportSlots

} // namespace Private
} // namespace System
} // namespace Util
