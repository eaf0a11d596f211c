// A library of the trusted project's that user C opens itself goes through
// the runner's checked load, which rewrites the library's imports of dlopen:
// that rewrite leaves each of its pages as the loader protected it, also the
// page where its part read-only after relocation ends and its data begins,
// so its data can still be written. Run as the user running the tests and,
// when that is root, as an ordinary user.
#include "ConfinementTestSupport.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Hub;
using namespace Hub::Test;

namespace
{

// User C's own listing of its process's mappings, as a digit a mapping
// (4 read, 2 write, 1 execute), of those named as the one that holds the
// library's data.
const char* const kTailUser = R"(#include <stdio.h>
#include <string.h>
void* dlopen(const char*, int);
void* dlsym(void*, const char*);
char tail(const float* input, float* output, char* valid) {
    void* library = dlopen(LIBRARY, 2);
    *valid = 1;
    if (!library) { output[0] = -1; return 0; }
    int (*bump)(void) = (int (*)(void))dlsym(library, "relroTailBump");
    int* (*data)(void) = (int* (*)(void))dlsym(library, "relroTailData");
    output[0] = bump();
    output[1] = bump();
    unsigned long held = (unsigned long)data();
    char line[4096], name[4096] = "", perms[8];
    unsigned long low, high;
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) { output[2] = -1; return 0; }
    while (fgets(line, sizeof line, maps))
        if (sscanf(line, "%lx-%lx %7s %*s %*s %*s %4095[^\n]", &low, &high, perms, name) == 4 &&
            low <= held && held < high)
            break;
    rewind(maps);
    int count = 0;
    char other[4096];
    while (fgets(line, sizeof line, maps) && count < 12) {
        other[0] = 0;
        if (sscanf(line, "%*s %7s %*s %*s %*s %4095[^\n]", perms, other) == 2 && name[0] &&
            strcmp(other, name) == 0)
            output[3 + count++] = (perms[0] == 'r') * 4 + (perms[1] == 'w') * 2 + (perms[2] == 'x');
    }
    fclose(maps);
    output[2] = count;
    return 0;
}
)";

// The same listing of this process after a plain dlopen of the library.
std::vector<int> plainProtections(const std::string& library)
{
    void* opened = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!opened)
        return {};
    const Util::System::ScopeExit close([opened] { ::dlclose(opened); });
    const auto data = reinterpret_cast<int* (*)()>(::dlsym(opened, "relroTailData"));
    const auto held = reinterpret_cast<std::uintptr_t>(data());
    std::vector<std::pair<std::string, int>> mappings;
    std::string name;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
    {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        const std::uintptr_t low = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const std::uintptr_t high = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (low <= held && held < high)
            name = path;
        mappings.emplace_back(path,
                              (perms[0] == 'r') * 4 + (perms[1] == 'w') * 2 + (perms[2] == 'x'));
    }
    std::vector<int> protections;
    for (const auto& [path, protection] : mappings)
        if (!name.empty() && path == name)
            protections.push_back(protection);
    return protections;
}

Problems relroTailProblems(const std::string& runner)
{
    Problems problems;
    char top[] = "/tmp/qb-ccode-relro-XXXXXX";
    if (!::mkdtemp(top))
        throw std::runtime_error("no folder");
    const Util::System::ScopeExit removeTop([&] { Poco::File(top).remove(true); });
    const std::string folder = std::string(top) + "/my project";
    Poco::File(folder).createDirectories();
    const std::string library = folder + "/librelrotail.so";
    Poco::File(CCODE_RELRO_TAIL_LIBRARY).copyTo(library);

    const std::vector<int> expected = plainProtections(library);
    if (expected.size() < 2)
        return {"a plain dlopen of the library gave " + std::to_string(expected.size()) +
                " mappings"};

    const std::string previousProject = Util::System::CodeTrust::getFolder();
    Util::System::CodeTrust::track({});
    Util::System::CodeTrust::trust(folder);
    const Util::System::ScopeExit restore(
        [&]
        {
            Util::System::CodeTrust::untrack();
            Util::System::CodeTrust::trust(previousProject);
        });
    try
    {
        CScriptEngine engine(runner);
        engine.defineSymbol("LIBRARY", "\"" + library + "\"");
        engine.compile(kTailUser, "");
        const float input[1] = {0};
        float output[15] = {};
        char valid = 0;
        CCodeFuncCaller caller(input, 1, output, 15, &valid);
        engine.call("tail", caller, 5000);
        if (output[0] != 2 || output[1] != 3)
            problems.push_back("its data counted " + std::to_string(output[0]) + ", " +
                               std::to_string(output[1]) + " instead of 2, 3");
        std::vector<int> protections;
        for (int i = 0; i < static_cast<int>(output[2]); ++i)
            protections.push_back(static_cast<int>(output[3 + i]));
        if (protections != expected)
        {
            std::string both = "user C's mappings of the library:";
            for (const int protection : protections)
                both += " " + std::to_string(protection);
            both += "; a plain dlopen's:";
            for (const int protection : expected)
                both += " " + std::to_string(protection);
            problems.push_back(both);
        }
    }
    catch (const Poco::Exception& e)
    {
        problems.push_back("the library: " + e.displayText());
    }
    return problems;
}

TEST_P(UserCodeConfinementTest, ALibraryItOpensKeepsThePageProtectionsOfAPlainLoad)
{
    expectNone(relroTailProblems);
}

} // namespace
