#include "Util/System/ElfDependencies.h"
#include "Util/System/DynamicLibrary.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{

const std::size_t ElfDependencies::MaxLibraries = 256;

namespace
{

// Far above what any real library holds; a file beyond them is broken or hostile.
const std::uint64_t MaxProgramHeaders = 4096;
const std::uint64_t MaxDynamicSize = 1u << 20;
const std::uint64_t MaxStringTableSize = 16u << 20;
const std::size_t MaxNeeded = 4096;

#if __BYTE_ORDER == __LITTLE_ENDIAN
const unsigned char NativeData = ELFDATA2LSB;
#else
const unsigned char NativeData = ELFDATA2MSB;
#endif
#if __ELF_NATIVE_CLASS == 64
const unsigned char NativeClass = ELFCLASS64;
#else
const unsigned char NativeClass = ELFCLASS32;
#endif

[[noreturn]] void malformed(const std::string& path, const std::string& what)
{
    throw Poco::DataFormatException("'" + path + "' is not a well-formed library: " + what);
}

// Reads size bytes at offset, all of which the caller checked lie in the file.
void readAt(int fd, const std::string& path, std::uint64_t offset, void* into, std::size_t size)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0)
    {
        const ssize_t count = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Poco::ReadFileException(path, std::strerror(errno));
        if (count == 0)
            malformed(path, "it ends early");
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::uint64_t>(count);
    }
}

// offset + size within fileSize, without overflow.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

std::vector<std::string> splitPath(const std::string& list)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = list.find_first_of(":;", start);
        entries.push_back(list.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return entries;
        start = end + 1;
    }
}

// LD_LIBRARY_PATH as the loader read it when the process started: a later
// change of the environment does not reach the loader.
const std::vector<std::string>& startupLibraryPath()
{
    static const std::vector<std::string> entries = []
    {
        std::vector<std::string> found;
        FileDescriptor environ(::open("/proc/self/environ", O_RDONLY | O_CLOEXEC));
        if (!environ.isOpen())
            return found;
        std::string text;
        char chunk[4096];
        ssize_t count = 0;
        while (text.size() < (1u << 20) && (count = ::read(environ.get(), chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(count));
        const std::string name = "LD_LIBRARY_PATH=";
        for (std::size_t start = 0; start < text.size();)
        {
            const std::size_t end = std::min(text.find('\0', start), text.size());
            if (text.compare(start, name.size(), name) == 0)
                found = splitPath(text.substr(start + name.size(), end - start - name.size()));
            start = end + 1;
        }
        return found;
    }();
    return entries;
}

// What $ORIGIN stands for: the folder the loader opened the library in.
std::string originOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char current[PATH_MAX];
    if (!::getcwd(current, sizeof current))
        return path;
    return std::string(current) + "/" + (path.empty() ? "." : path);
}

void replaceToken(std::string& text, const std::string& name, const std::string& value)
{
    for (const std::string& token : {"${" + name + "}", "$" + name})
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
}

// The loader's dynamic string tokens, as glibc expands them on this machine.
std::string expand(std::string entry, const std::string& origin)
{
    replaceToken(entry, "ORIGIN", origin);
    replaceToken(entry, "LIB", QB_LOADER_LIB_TOKEN);
    if (const char* platform = reinterpret_cast<const char*>(::getauxval(AT_PLATFORM)))
        replaceToken(entry, "PLATFORM", platform);
    return absolute(entry);
}

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

class Walk
{
public:
    std::size_t visit(const std::string& path, FileDescriptor file,
                      const ElfDependencies::Dynamic& dynamic,
                      const std::vector<std::string>& inherited)
    {
        if (_libraries.size() >= ElfDependencies::MaxLibraries)
            throw Poco::DataFormatException("'" + _libraries.front().path + "' brings more than " +
                                            std::to_string(ElfDependencies::MaxLibraries) +
                                            " libraries");
        const std::size_t index = _libraries.size();
        _known.emplace(canonical(path), index);
        ElfDependencies::Library library;
        library.path = path;
        library.file = std::move(file);
        library.soname = dynamic.soname;
        _libraries.push_back(std::move(library));

        const std::string origin = originOf(path);
        // RPATH counts only when there is no RUNPATH, and then the RPATHs
        // of the libraries that brought this one count after its own.
        std::vector<std::string> rpath;
        if (!dynamic.hasRunpath)
        {
            for (const std::string& entry : dynamic.rpath)
                rpath.push_back(expand(entry, origin));
            rpath.insert(rpath.end(), inherited.begin(), inherited.end());
        }
        std::vector<std::string> runpath;
        for (const std::string& entry : dynamic.runpath)
            runpath.push_back(expand(entry, origin));
        const std::vector<std::string>* const searched[] = {&rpath, &startupLibraryPath(),
                                                            &runpath};

        for (const std::string& name : dynamic.needed)
        {
            std::vector<std::string> candidates;
            if (name.find('/') != std::string::npos)
                candidates.push_back(expand(name, origin));
            else
                for (const std::vector<std::string>* folders : searched)
                    for (const std::string& folder : *folders)
                        candidates.push_back(absolute(folder) + "/" + name);
            for (const std::string& candidate : candidates)
            {
                FileDescriptor found(::open(candidate.c_str(), O_RDONLY | O_CLOEXEC));
                struct stat status;
                if (!found.isOpen() || ::fstat(found.get(), &status) != 0 ||
                    !S_ISREG(status.st_mode))
                    continue;
                ElfDependencies::Dynamic needed;
                // The loader passes over a file of another machine.
                if (!ElfDependencies::readDynamic(found.get(), candidate, needed))
                    continue;
                const std::string real = canonical(candidate);
                if (ElfDependencies::isInstalledFile(real))
                    break;
                const auto known = _known.find(real);
                const std::size_t dependency =
                    known != _known.end() ? known->second
                                          : visit(candidate, std::move(found), needed, rpath);
                _libraries[index].needs.emplace_back(name, dependency);
                break;
            }
            // Not found along these paths: the loader takes it from its cache
            // or its default folders, the system's.
        }
        _order.push_back(index);
        return index;
    }

    // Every library after those it needs (as far as a cycle allows).
    std::vector<ElfDependencies::Library> ordered()
    {
        std::vector<std::size_t> position(_libraries.size());
        for (std::size_t i = 0; i < _order.size(); ++i)
            position[_order[i]] = i;
        std::vector<ElfDependencies::Library> result;
        result.reserve(_libraries.size());
        for (std::size_t index : _order)
        {
            ElfDependencies::Library library = std::move(_libraries[index]);
            for (auto& need : library.needs)
                need.second = position[need.second];
            result.push_back(std::move(library));
        }
        return result;
    }

private:
    std::vector<ElfDependencies::Library> _libraries;
    std::vector<std::size_t> _order;
    std::map<std::string, std::size_t> _known;
};

} // namespace

bool ElfDependencies::readDynamic(int fd, const std::string& path, Dynamic& dynamic)
{
    dynamic = Dynamic();
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw Poco::ReadFileException(path, std::strerror(errno));
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header;
    if (size < sizeof header)
        return false;
    readAt(fd, path, 0, &header, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        (header.e_type != ET_DYN && header.e_type != ET_EXEC))
        return false;
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > MaxProgramHeaders ||
        !fits(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)), size))
        malformed(path, "its program headers lie outside it");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    readAt(fd, path, header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)));

    const ElfW(Phdr)* dynamicSegment = nullptr;
    for (const ElfW(Phdr) & segment : segments)
        if (segment.p_type == PT_DYNAMIC)
        {
            dynamicSegment = &segment;
            break;
        }
    // Linked statically: it needs nothing.
    if (!dynamicSegment)
        return true;
    if (dynamicSegment->p_filesz > MaxDynamicSize ||
        !fits(dynamicSegment->p_offset, dynamicSegment->p_filesz, size))
        malformed(path, "its dynamic section lies outside it");
    std::vector<ElfW(Dyn)> entries(dynamicSegment->p_filesz / sizeof(ElfW(Dyn)));
    readAt(fd, path, dynamicSegment->p_offset, entries.data(), entries.size() * sizeof(ElfW(Dyn)));

    std::vector<std::uint64_t> needed;
    std::vector<std::uint64_t> rpath;
    std::vector<std::uint64_t> runpath;
    std::vector<std::uint64_t> soname;
    std::uint64_t tableAddress = 0;
    std::uint64_t tableSize = 0;
    bool hasTable = false;
    for (const ElfW(Dyn) & entry : entries)
    {
        if (entry.d_tag == DT_NULL)
            break;
        switch (entry.d_tag)
        {
        case DT_NEEDED:
            if (needed.size() >= MaxNeeded)
                malformed(path, "it needs more than " + std::to_string(MaxNeeded) + " libraries");
            needed.push_back(entry.d_un.d_val);
            break;
        case DT_RPATH:
            rpath.push_back(entry.d_un.d_val);
            break;
        case DT_RUNPATH:
            runpath.push_back(entry.d_un.d_val);
            break;
        case DT_SONAME:
            soname.push_back(entry.d_un.d_val);
            break;
        case DT_STRTAB:
            tableAddress = entry.d_un.d_ptr;
            hasTable = true;
            break;
        case DT_STRSZ:
            tableSize = entry.d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (needed.empty() && rpath.empty() && runpath.empty() && soname.empty())
        return true;
    if (!hasTable || tableSize == 0 || tableSize > MaxStringTableSize)
        malformed(path, "it has no usable string table");
    // The table is named by its address once loaded: the segment that maps
    // it gives its place in the file.
    std::uint64_t tableOffset = 0;
    bool mapped = false;
    for (const ElfW(Phdr) & segment : segments)
        if (segment.p_type == PT_LOAD && tableAddress >= segment.p_vaddr &&
            tableAddress - segment.p_vaddr < segment.p_filesz)
        {
            tableOffset = segment.p_offset + (tableAddress - segment.p_vaddr);
            mapped = tableSize <= segment.p_filesz - (tableAddress - segment.p_vaddr);
            break;
        }
    if (!mapped || !fits(tableOffset, tableSize, size))
        malformed(path, "its string table lies outside it");
    std::string table(static_cast<std::size_t>(tableSize), '\0');
    readAt(fd, path, tableOffset, &table[0], table.size());
    const auto text = [&](std::uint64_t offset)
    {
        const std::size_t end =
            offset < table.size() ? table.find('\0', offset) : std::string::npos;
        if (end == std::string::npos)
            malformed(path, "a name lies outside its string table");
        return table.substr(static_cast<std::size_t>(offset), end - offset);
    };
    for (std::uint64_t offset : needed)
        dynamic.needed.push_back(text(offset));
    for (std::uint64_t offset : rpath)
        for (const std::string& entry : splitPath(text(offset)))
            dynamic.rpath.push_back(entry);
    for (std::uint64_t offset : runpath)
        for (const std::string& entry : splitPath(text(offset)))
            dynamic.runpath.push_back(entry);
    dynamic.hasRunpath = !runpath.empty();
    if (!soname.empty())
        dynamic.soname = text(soname.front());
    return true;
}

std::vector<ElfDependencies::Library> ElfDependencies::closure(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
    {
        if (errno == ENOENT)
            throw Poco::FileNotFoundException(path);
        throw Poco::FileAccessDeniedException(path, std::strerror(errno));
    }
    Dynamic dynamic;
    readDynamic(file.get(), path, dynamic);
    Walk walk;
    walk.visit(path, std::move(file), dynamic, {});
    return walk.ordered();
}

std::vector<std::string> ElfDependencies::of(const std::string& path)
{
    std::vector<Library> libraries = closure(path);
    std::vector<std::string> files;
    for (std::size_t i = 0; i + 1 < libraries.size(); ++i)
        files.push_back(libraries[i].path);
    return files;
}

bool ElfDependencies::isInstalledFile(const std::string& path)
{
    static const std::string application = []
    {
        const std::string folder = canonical(getApplicationDirectory());
        return folder.empty() || folder == "/" ? std::string() : folder + "/";
    }();
    if (!application.empty() && path.compare(0, application.size(), application) == 0 &&
        path.find('/', application.size()) == std::string::npos)
        return true;
    return isSystemFile(path);
}

bool ElfDependencies::isSystemFile(const std::string& path)
{
    static const char* const folders[] = {"/lib/",       "/lib32/",      "/lib64/",
                                          "/libx32/",    "/usr/lib/",    "/usr/lib32/",
                                          "/usr/lib64/", "/usr/libx32/", "/usr/local/lib/"};
    for (const char* folder : folders)
        if (path.compare(0, std::strlen(folder), folder) == 0)
            return true;
    return false;
}

} // namespace System
} // namespace Util
