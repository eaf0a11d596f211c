// A temporary folder for the files a fuzz program writes and reads back. Files
// go to memory where the system offers it: every write is flushed.
#pragma once

#include <cstdlib>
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

private:
    std::string _path;
};
