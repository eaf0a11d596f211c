// A temporary folder for the files a fuzz program writes and reads back. Files
// go to memory where the system offers it: every write is flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

class FuzzFolder
{
public:
    explicit FuzzFolder(const std::string& prefix)
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
        std::string pattern = base + "/" + prefix + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        _path = pattern;
    }
    // With what the program made in it, folders included (a settings store).
    ~FuzzFolder()
    {
        ::nftw(
            _path.c_str(),
            [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string file(const std::string& name) const { return _path + "/" + name; }
    // Replaces the file with the bytes (a fuzz input) and gives its path.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const std::string path = file(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::string _path;
};
