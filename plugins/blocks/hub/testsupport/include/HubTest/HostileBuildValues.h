// Values a received project could give a firmware build so that a word of
// a compiler's command line, split off at a blank or read as an option,
// runs a program the project brings or compiles its text in: gcc's
// -wrapper program and the cc1 and as of a -B folder write a marker file,
// the header of -include names INJECTED.h. A build that kept every value
// one argument leaves neither the marker nor that name.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace HubTest
{

class HostileBuildValues
{
public:
    struct Shape
    {
        const char* name;
        std::string value;
        bool blank; // holds a blank
    };

    // Writes the programs and the header into folder (absolute).
    explicit HostileBuildValues(const std::string& folder) : _folder(folder)
    {
        std::filesystem::create_directories(_folder + "/evil");
        const std::string program = "#!/bin/sh\ntouch '" + marker() + "'\nexit 1\n";
        for (const char* name : {"/w", "/evil/cc1", "/evil/as"})
            write(_folder + name, program, true);
        write(_folder + "/evil/e.h", "#include \"INJECTED.h\"\n", false);
    }

    std::string marker() const { return _folder + "/marker"; }
    // Before each build: what an earlier one left says nothing of it.
    void clearMarker() const { std::filesystem::remove(marker()); }

    // Each shape once: after a blank, the three options; on its own, a
    // leading "-B"; and a plain blank.
    std::vector<Shape> shapes() const
    {
        return {
            {"-wrapper", "x -wrapper " + _folder + "/w " + _folder + "/y", true},
            {"-B", "x -B" + _folder + "/evil/ " + _folder + "/y", true},
            {"-include", "x -include" + _folder + "/evil/e.h " + _folder + "/y", true},
            {"leading -", "-B" + _folder + "/evil/", false},
            {"blank", "a b", true},
        };
    }

    // Whether a program ran, or the header was read, for a build in buildFolder.
    bool anyTook(const std::string& buildFolder) const
    {
        if (std::filesystem::exists(marker()))
            return true;
        if (!std::filesystem::exists(buildFolder))
            return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(buildFolder))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (text.find("INJECTED") != std::string::npos)
                return true;
        }
        return false;
    }

private:
    static void write(const std::string& path, const std::string& text, bool executable)
    {
        std::ofstream(path, std::ios::binary) << text;
        if (executable)
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::string _folder;
};

} // namespace HubTest
