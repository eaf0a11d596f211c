// A temporary folder for the files a fuzz program writes and reads back. Files
// go to memory where the system offers it: every write is flushed.
#pragma once

#include <cstdlib>
#include <string>

#include <dirent.h>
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
    ~FuzzFolder()
    {
        if (DIR* folder = ::opendir(_path.c_str()))
        {
            while (const dirent* entry = ::readdir(folder))
                ::unlink(file(entry->d_name).c_str());
            ::closedir(folder);
        }
        ::rmdir(_path.c_str());
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};
