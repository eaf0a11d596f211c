/*
 * Works out which libraries the loader would bring in for a given one, without loading anything.
 * SearchPath turns a library's dynamic section into the candidate files for each needed name, and
 * openLoadable() picks the first the loader would accept. Walk follows these depth first and keeps
 * every file it takes open, so that the descriptors in the result belong to the files that were
 * read. Libraries of the system or the application folder end the search for a name and are left
 * out.
 */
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
        // The block is read until its end or until about a megabyte has been gathered, which
        // bounds the memory used.
        while (text.size() < (1u << 20) && (count = ::read(environ.get(), chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(count));
        const std::string name = "LD_LIBRARY_PATH=";
        for (std::size_t start = 0; start < text.size();)
        {
            // Entries end with a zero byte. Comparing at the start of each entry keeps a variable
            // whose name merely ends the same way from matching; if the variable occurs twice, the
            // last one counts.
            const std::size_t end = std::min(text.find('\0', start), text.size());
            if (text.compare(start, name.size(), name) == 0)
                found = ElfDependencies::splitSearchPath(
                    text.substr(start + name.size(), end - start - name.size()));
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

// An empty entry stands for the current folder and becomes "/cwd/." when the process runs in
// "/cwd". If the current folder cannot be read, the path stays relative.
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
    // The search goes on behind the inserted value, so a folder whose own name contains the token
    // is not expanded again and the loop ends. With the origin "/opt/p", "$ORIGIN/../lib" becomes
    // "/opt/p/../lib".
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

// The folders the loader searches, in order, for what a library (its path
// and dynamic section) asks for: its RPATH when it has no RUNPATH, then the
// RPATHs inherited from the libraries that brought it, LD_LIBRARY_PATH, its
// RUNPATH; $ORIGIN is its folder.
struct SearchPath
{
    std::string origin;
    std::vector<std::string> rpath;
    std::vector<std::string> runpath;

    SearchPath(const std::string& path, const ElfDependencies::Dynamic& dynamic,
               const std::vector<std::string>& inherited)
        : origin(originOf(path))
    {
        // With a RUNPATH, rpath stays empty: neither the library's own RPATH nor the inherited
        // ones are searched for what it needs. Otherwise its own folders come before the inherited
        // ones.
        if (!dynamic.hasRunpath)
        {
            for (const std::string& entry : dynamic.rpath)
                rpath.push_back(expand(entry, origin));
            rpath.insert(rpath.end(), inherited.begin(), inherited.end());
        }
        for (const std::string& entry : dynamic.runpath)
            runpath.push_back(expand(entry, origin));
    }

    // The files the loader tries for name, in order.
    std::vector<std::string> candidates(const std::string& name) const
    {
        // A name with a slash is a path, not something to search for, so it is the only candidate.
        if (name.find('/') != std::string::npos)
            return {expand(name, origin)};
        std::vector<std::string> found;
        for (const std::vector<std::string>* folders : {&rpath, &startupLibraryPath(), &runpath})
            for (const std::string& folder : *folders)
                found.push_back(absolute(folder) + "/" + name);
        return found;
    }
};

// The candidate, opened, when the loader would take it: a regular file and
// an ELF object of this machine (it passes over one of another).
bool openLoadable(const std::string& candidate, FileDescriptor& found,
                  ElfDependencies::Dynamic& dynamic)
{
    // Not blocking: a FIFO of that name would hold the open, and with it
    // the trust check, until something writes to it.
    found.reset(::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    // False means try the next candidate. An ELF file of this machine whose structure is broken
    // makes readDynamic() throw instead, which ends the whole search.
    return found.isOpen() && ::fstat(found.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           ElfDependencies::readDynamic(found.get(), candidate, dynamic);
}

// Visits libraries depth first. An index into _libraries follows the order of discovery, _order
// lists the indexes as their visits finish, and _known maps canonical paths to indexes so that a
// file reached by several names is taken once.
class Walk
{
public:
    std::size_t visit(const std::string& path, FileDescriptor file,
                      const ElfDependencies::Dynamic& dynamic,
                      const std::vector<std::string>& inherited)
    {
        // Each nested visit adds a library first, so this limit bounds the depth of the recursion
        // as well as the size of the result.
        if (_libraries.size() >= ElfDependencies::MaxLibraries)
            throw Poco::DataFormatException("'" + _libraries.front().path + "' brings more than " +
                                            std::to_string(ElfDependencies::MaxLibraries) +
                                            " libraries");
        const std::size_t index = _libraries.size();
        // Entered before the dependencies are followed, which is what ends a cycle: if A needs B
        // and B needs A, the visit of B finds A known and does not enter it again.
        _known.emplace(ElfDependencies::canonical(path), index);
        ElfDependencies::Library library;
        library.path = path;
        library.file = std::move(file);
        library.soname = dynamic.soname;
        _libraries.push_back(std::move(library));

        const SearchPath search(path, dynamic, inherited);
        for (const std::string& name : dynamic.needed)
        {
            for (const std::string& candidate : search.candidates(name))
            {
                FileDescriptor found;
                ElfDependencies::Dynamic needed;
                if (!openLoadable(candidate, found, needed))
                    continue;
                const std::string real = ElfDependencies::canonical(candidate);
                // The loader would take this file, so later candidates must not be tried; it is
                // neither added to the closure nor listed as a need.
                if (ElfDependencies::isInstalledFile(real))
                    break;
                const auto known = _known.find(real);
                const std::size_t dependency =
                    known != _known.end()
                        ? known->second
                        : visit(candidate, std::move(found), needed, search.rpath);
                // Looked up again by index because the nested visit may have grown the vector,
                // which would leave a reference to the element dangling. The name is kept as it
                // was asked for, which may differ from the SONAME.
                _libraries[index].needs.emplace_back(name, dependency);
                break;
            }
            // Not found along these paths: the loader takes it from its cache
            // or its default folders, the system's.
        }
        // Appended only after the needs were visited, so dependencies come first and the library
        // the walk began with comes last.
        _order.push_back(index);
        return index;
    }

    // Every library after those it needs (as far as a cycle allows).
    std::vector<ElfDependencies::Library> ordered()
    {
        // Maps an index of discovery to a place in the result. If A is 0 and its dependency B is
        // 1, _order is {1, 0}: B moves to place 0, A to place 1, and A's need is rewritten from 1
        // to 0.
        std::vector<std::size_t> position(_libraries.size());
        for (std::size_t i = 0; i < _order.size(); ++i)
            position[_order[i]] = i;
        std::vector<ElfDependencies::Library> result;
        result.reserve(_libraries.size());
        for (std::size_t index : _order)
        {
            // Moves the descriptors out as well, so the walk has nothing left to give after this
            // and ordered() can be called once.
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

std::vector<ElfDependencies::Library> ElfDependencies::closure(const std::string& path)
{
    // As for candidates, not blocking, so that a FIFO cannot hold the call; the check for a
    // regular file below then rejects it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen())
    {
        if (errno == ENOENT)
            throw Poco::FileNotFoundException(path);
        throw Poco::FileAccessDeniedException(path, std::strerror(errno));
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw Poco::FileException(path, "not a regular file");
    Dynamic dynamic;
    // The result is not needed: for a file that is no ELF object of this machine, dynamic stays
    // empty and the closure holds that file alone.
    readDynamic(file.get(), path, dynamic);
    Walk walk;
    walk.visit(path, std::move(file), dynamic, {});
    return walk.ordered();
}

// Returns the first loadable candidate, installed or not, with no inherited RPATHs. Empty when
// these folders hold none.
std::string ElfDependencies::locate(const std::string& name, const std::string& loader,
                                    const Dynamic& dynamic)
{
    for (const std::string& candidate : SearchPath(loader, dynamic, {}).candidates(name))
    {
        FileDescriptor found;
        Dynamic ignored;
        if (openLoadable(candidate, found, ignored))
            return candidate;
    }
    return std::string();
}

// A path that cannot be resolved, such as one of a missing file, comes back unchanged.
std::string ElfDependencies::canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Keeps empty entries, since they stand for the current folder: "a::b;c" gives "a", "", "b" and
// "c".
std::vector<std::string> ElfDependencies::splitSearchPath(const std::string& list)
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

std::vector<std::string> ElfDependencies::of(const std::string& path)
{
    std::vector<Library> libraries = closure(path);
    std::vector<std::string> files;
    // Leaves out the last entry, which is the library asked about. Adding to i instead of
    // subtracting from size() avoids a wrap to a huge number on an empty list.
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
    // Only files directly in the application folder count: with "/opt/app/bin",
    // "/opt/app/bin/liba.so" matches but "/opt/app/bin/plugins/b.so" does not.
    if (!application.empty() && path.compare(0, application.size(), application) == 0 &&
        path.find('/', application.size()) == std::string::npos)
        return true;
    return isSystemFile(path);
}

// Compares text only, so links and ".." must be resolved beforehand, as Walk does with
// canonical(). The final slash of each folder keeps "/library/x" from matching "/lib/".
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
