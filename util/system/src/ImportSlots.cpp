#include "ImportSlots.h"

#include "ElfReading.h"
#include "LoaderNames.h"

#include <Poco/Exception.h>

#include <cerrno>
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
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (const Slot& slot : slots)
    {
        const ElfW(Phdr)* segment = segmentOf(file, slot.address);
        if (!segment || slot.address % alignof(void*) != 0)
            cannotLoadChecked(path, "an import lies outside it");
        const bool readOnly = isReadOnlyAfterLoad(file, slot.address);
        if (!readOnly && (segment->p_flags & PF_W) == 0)
            cannotLoadChecked(path, "an import lies in its code");
        auto* const at = reinterpret_cast<void**>(library.l_addr + slot.address);
        void* const start =
            reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(page - 1));
        if (readOnly && ::mprotect(start, page, PROT_READ | PROT_WRITE) != 0)
            cannotLoadChecked(path, std::string("its imports cannot be written: ") +
                                        std::strerror(errno));
        __atomic_store_n(at, slot.replacement, __ATOMIC_RELEASE);
        if (readOnly)
            ::mprotect(start, page, PROT_READ);
    }
}

} // namespace ImportSlots
} // namespace Private
} // namespace System
} // namespace Util
