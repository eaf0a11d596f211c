#include "ConfusionMatrixFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Classification
{

namespace
{

template <class Format> std::string matrixText(const CvxMatrixXd& m, Format format)
{
    std::string text;
    char cell[64];
    for (Eigen::Index i = 0; i < m.rows(); ++i)
    {
        for (Eigen::Index j = 0; j < m.cols(); ++j)
        {
            format(cell, sizeof cell, m(i, j));
            text += '\t';
            text += cell;
        }
        text += '\n';
    }
    text += '\n';
    return text;
}

std::string failure(const std::string& path, int error)
{
    return "Cannot write \"" + path + "\": " + std::strerror(error);
}

// A temporary file next to its target, removed unless it was renamed.
class PendingFile
{
public:
    explicit PendingFile(const std::string& target) : _target(target)
    {
        std::vector<char> name(target.begin(), target.end());
        const std::string suffix = ".XXXXXX";
        name.insert(name.end(), suffix.begin(), suffix.end());
        name.push_back('\0');
        _fd = ::mkstemp(name.data());
        if (_fd >= 0)
            _path = name.data();
        else
            _error = errno;
    }

    ~PendingFile()
    {
        if (_fd >= 0)
            ::close(_fd);
        if (!_path.empty())
            ::unlink(_path.c_str());
    }

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int error() const { return _error; }

    bool write(const std::string& text)
    {
        // mkstemp makes the file private; a text file gets the usual rights.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat existing;
        const mode_t mode =
            ::stat(_target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask;
        if (::fchmod(_fd, mode) != 0)
            return fail();
        const char* data = text.data();
        std::size_t left = text.size();
        while (left > 0)
        {
            const ssize_t written = ::write(_fd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail();
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        const int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0)
            return fail();
        return true;
    }

    bool replaceTarget()
    {
        if (::rename(_path.c_str(), _target.c_str()) != 0)
            return fail();
        _path.clear();
        return true;
    }

private:
    bool fail()
    {
        _error = errno;
        return false;
    }

    std::string _target;
    std::string _path;
    int _fd = -1;
    int _error = 0;
};

} // namespace

std::string absoluteMatrixText(const CvxMatrixXd& counts)
{
    return matrixText(counts, [](char* cell, std::size_t size, double value)
                      { std::snprintf(cell, size, "%6i ", static_cast<int>(value)); });
}

std::string relativeMatrixText(const CvxMatrixXd& ratios)
{
    return matrixText(
        ratios, [](char* cell, std::size_t size, double value)
        { std::snprintf(cell, size, "%6.3f ", static_cast<double>(static_cast<float>(value))); });
}

std::string writeBoth(const std::string& firstPath, const std::string& firstText,
                      const std::string& secondPath, const std::string& secondText)
{
    PendingFile first(firstPath);
    if (first.error())
        return failure(firstPath, first.error());
    PendingFile second(secondPath);
    if (second.error())
        return failure(secondPath, second.error());
    if (!first.write(firstText))
        return failure(firstPath, first.error());
    if (!second.write(secondText))
        return failure(secondPath, second.error());
    if (!first.replaceTarget())
        return failure(firstPath, first.error());
    if (!second.replaceTarget())
        return failure(secondPath, second.error());
    return std::string();
}

} // namespace Classification
