// A copy of the test's user library in a temporary folder of its own, with
// the manifest a case gives, and what the library noted of its calls there.
// Each copy is a library of its own for the loader.
#pragma once

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>
#include <Poco/Timestamp.h>

#include <dlfcn.h>

#include <sstream>
#include <string>
#include <vector>

namespace CSharedLibTest
{

// The plug-in file the tests load.
inline const char* const Plugin = "WeftPluginCSharedLib-0.2.0";

class UserLibraryCopy
{
public:
    // No manifest file when manifest is empty.
    explicit UserLibraryCopy(const std::string& manifest, const std::string& file = "user.so")
    {
        Poco::File(_folder.path()).createDirectories();
        _path = _folder.path() + "/" + file;
        Poco::File(FAKE_USER_LIBRARY).copyTo(_path);
        if (!manifest.empty())
            writeManifest(manifest);
    }

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _folder.path() + "/" + name; }

    void writeManifest(const std::string& text) const { write("manifest.txt", text); }
    // The manifest the library's manifest function puts in place, dated
    // later than any manifest read before.
    void writeNextManifest(const std::string& text) const
    {
        write("manifest.next", text);
        Poco::File(file("manifest.next")).setLastModified(Poco::Timestamp() + 10 * 1000000);
    }

    // The lines of calls.log, oldest first.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        if (!Poco::File(file("calls.log")).exists())
            return lines;
        Poco::FileInputStream in(file("calls.log"));
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    // The calls lines that begin with prefix.
    std::vector<std::string> calls(const std::string& prefix) const
    {
        std::vector<std::string> matching;
        for (const std::string& line : calls())
            if (line.compare(0, prefix.size(), prefix) == 0)
                matching.push_back(line);
        return matching;
    }

    // Whether the process has the copy loaded, without loading it.
    bool isLoaded() const
    {
        void* handle = dlopen(_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

private:
    void write(const std::string& name, const std::string& text) const
    {
        Poco::FileOutputStream out(file(name));
        out << text;
    }

    Poco::TemporaryFile _folder;
    std::string _path;
};

// A step line as the words it is made of.
inline std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> all;
    std::string word;
    while (in >> word)
        all.push_back(word);
    return all;
}

// An address as the library prints it.
inline std::string address(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

} // namespace CSharedLibTest
