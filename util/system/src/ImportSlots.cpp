#include "ImportSlots.h"

#include "ElfReading.h"
#include "LoaderNames.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

namespace Util
{
namespace System
{
namespace Private
{
namespace ImportSlots
{

namespace
{

// Far above what any real library holds.
const std::uint64_t MaxRelocationsSize = 64u << 20;

// The relocations that put a function's address into a slot: a call through
// the procedure linkage table, an address loaded from the global offset
// table, an address stored in data.
bool isAddressSlot(std::uint64_t type)
{
#if defined(__x86_64__)
    return type == R_X86_64_JUMP_SLOT || type == R_X86_64_GLOB_DAT || type == R_X86_64_64;
#elif defined(__aarch64__)
    return type == R_AARCH64_JUMP_SLOT || type == R_AARCH64_GLOB_DAT || type == R_AARCH64_ABS64;
#else
#error "the address relocations of this machine are not known"
#endif
}

struct Slot
{
    std::uint64_t address; // where the library was linked to find it
    void* replacement;
};

std::vector<ElfW(Rela)> readRelocations(int fd, const std::string& path,
                                        const ElfReading::File& file, std::int64_t tableTag,
                                        std::int64_t sizeTag)
{
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    if (!file.entry(tableTag, address) || !file.entry(sizeTag, size) || size == 0)
        return {};
    std::uint64_t offset = 0;
    if (size > MaxRelocationsSize || size % sizeof(ElfW(Rela)) != 0 ||
        !file.offsetOf(address, size, offset))
        ElfReading::malformed(path, "its relocations lie outside it");
    std::vector<ElfW(Rela)> relocations(size / sizeof(ElfW(Rela)));
    ElfReading::readAt(fd, path, offset, relocations.data(), size);
    return relocations;
}

std::vector<Slot> findSlots(int fd, const std::string& path, const ElfReading::File& file,
                            const Replacements& replacements)
{
    std::uint64_t value = 0;
    if (file.entry(DT_PLTREL, value) && value != DT_RELA)
        ElfReading::malformed(path, "its calls are relocated in a form this machine does not use");
    std::vector<ElfW(Rela)> relocations = readRelocations(fd, path, file, DT_RELA, DT_RELASZ);
    const std::vector<ElfW(Rela)> calls = readRelocations(fd, path, file, DT_JMPREL, DT_PLTRELSZ);
    relocations.insert(relocations.end(), calls.begin(), calls.end());
    if (relocations.empty())
        return {};

    std::uint64_t symbols = 0;
    if (!file.entry(DT_SYMTAB, symbols))
        ElfReading::malformed(path, "it has no symbol table");
    const std::string names = ElfReading::readStrings(fd, path, file);
    // Each symbol once: most relocations name none of ours.
    std::map<std::uint64_t, void*> replacementOf;
    std::vector<Slot> slots;
    for (const ElfW(Rela) & relocation : relocations)
    {
        const std::uint64_t index = ELF64_R_SYM(relocation.r_info);
        if (index == 0 || !isAddressSlot(ELF64_R_TYPE(relocation.r_info)) ||
            relocation.r_addend != 0)
            continue;
        auto known = replacementOf.find(index);
        if (known == replacementOf.end())
        {
            ElfW(Sym) symbol;
            std::uint64_t offset = 0;
            if (index > (std::uint64_t(1) << 32) ||
                !file.offsetOf(symbols + index * sizeof symbol, sizeof symbol, offset))
                ElfReading::malformed(path, "a symbol lies outside its symbol table");
            ElfReading::readAt(fd, path, offset, &symbol, sizeof symbol);
            void* replacement = nullptr;
            // Its own function of that name is none of ours to replace.
            if (symbol.st_shndx == SHN_UNDEF)
            {
                const std::string name = ElfReading::nameAt(names, symbol.st_name, path);
                for (const auto& [replaced, by] : replacements)
                    if (name == replaced)
                        replacement = by;
            }
            known = replacementOf.emplace(index, replacement).first;
        }
        if (known->second)
            slots.push_back({relocation.r_offset, known->second});
    }
    return slots;
}

// The segment that holds a slot, in memory; null when none does.
const ElfW(Phdr) * segmentOf(const ElfReading::File& file, std::uint64_t address)
{
    for (const ElfW(Phdr) & segment : file.segments)
        if (segment.p_type == PT_LOAD && segment.p_memsz >= sizeof(void*) &&
            address >= segment.p_vaddr &&
            address - segment.p_vaddr <= segment.p_memsz - sizeof(void*))
            return &segment;
    return nullptr;
}

bool isReadOnlyAfterLoad(const ElfReading::File& file, std::uint64_t address)
{
    for (const ElfW(Phdr) & segment : file.segments)
        if (segment.p_type == PT_GNU_RELRO && address >= segment.p_vaddr &&
            address - segment.p_vaddr < segment.p_memsz)
            return true;
    return false;
}

int protectionOf(const char* permissions)
{
    return (permissions[0] == 'r' ? PROT_READ : 0) | (permissions[1] == 'w' ? PROT_WRITE : 0) |
           (permissions[2] == 'x' ? PROT_EXEC : 0);
}

// The protection of each of pages (ascending) as the process has it mapped
// now, -1 for one it has not. Read, not worked out from the segments: the
// loader protects only the whole pages of a library's part that is read-only
// after relocation and leaves the page where that part ends as it mapped it,
// with the writable data behind it, and the library may have changed its
// own since.
std::vector<int> protectionsOf(const std::vector<std::uintptr_t>& pages, const std::string& path)
{
    std::FILE* const maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        cannotLoadChecked(path, std::string("the process's mappings cannot be read "
                                            "(/proc/self/maps): ") +
                                    std::strerror(errno));
    std::vector<int> protections(pages.size(), -1);
    char* line = nullptr;
    std::size_t capacity = 0;
    while (::getline(&line, &capacity, maps) > 0)
    {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char permissions[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &from, &to, permissions) != 3 ||
            std::strlen(permissions) < 3)
            continue;
        for (auto page = std::lower_bound(pages.begin(), pages.end(), from);
             page != pages.end() && *page < to; ++page)
            protections[static_cast<std::size_t>(page - pages.begin())] = protectionOf(permissions);
    }
    std::free(line);
    std::fclose(maps);
    return protections;
}

} // namespace

void replace(const link_map& library, int fd, const std::string& path,
             const Replacements& replacements)
{
    std::vector<Slot> slots;
    ElfReading::File file;
    try
    {
        if (!ElfReading::read(fd, path, file))
            ElfReading::malformed(path, "it is no library of this machine");
        slots = findSlots(fd, path, file, replacements);
    }
    catch (const Poco::Exception& e)
    {
        cannotLoadChecked(path, e.message());
    }
    for (const Slot& slot : slots)
    {
        const ElfW(Phdr)* segment = segmentOf(file, slot.address);
        if (!segment || slot.address % alignof(void*) != 0)
            cannotLoadChecked(path, "an import lies outside it");
        if (!isReadOnlyAfterLoad(file, slot.address) && (segment->p_flags & PF_W) == 0)
            cannotLoadChecked(path, "an import lies in its code");
    }

    // Page by page, each given back the protection it had.
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto pageOf = [&](const Slot& slot)
    { return (library.l_addr + slot.address) & ~(page - 1); };
    std::sort(slots.begin(), slots.end(),
              [](const Slot& a, const Slot& b) { return a.address < b.address; });
    std::vector<std::uintptr_t> pages;
    for (const Slot& slot : slots)
        if (pages.empty() || pages.back() != pageOf(slot))
            pages.push_back(pageOf(slot));
    if (pages.empty())
        return;
    const std::vector<int> protections = protectionsOf(pages, path);
    if (std::find(protections.begin(), protections.end(), -1) != protections.end())
        cannotLoadChecked(path, "an import lies outside what is mapped of it");
    auto slot = slots.begin();
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        const int protection = protections[i];
        void* const start = reinterpret_cast<void*>(pages[i]);
        const bool lifted = (protection & PROT_WRITE) == 0;
        if (lifted && ::mprotect(start, page, protection | PROT_WRITE) != 0)
            cannotLoadChecked(path, std::string("its imports cannot be written: ") +
                                        std::strerror(errno));
        for (; slot != slots.end() && pageOf(*slot) == pages[i]; ++slot)
            __atomic_store_n(reinterpret_cast<void**>(library.l_addr + slot->address),
                             slot->replacement, __ATOMIC_RELEASE);
        if (lifted && ::mprotect(start, page, protection) != 0)
            cannotLoadChecked(path, std::string("its imports cannot be protected again: ") +
                                        std::strerror(errno));
    }
}

} // namespace ImportSlots
} // namespace Private
} // namespace System
} // namespace Util
