#include "Weft/Blocks/IoFile/FilterReadLine.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

FilterReadLine::FilterReadLine(const std::string& name)
    : Filter(name, true), _line("line", this), _fileName("filename", &properties()),
      _autoOpen("autoOpen", &properties()), _open("open", &properties()),
      _loop("loop", &properties()), _states(*this, _fileName, _autoOpen, _open)
{
    _fileName.setIsInput(true);
    _autoOpen.set(false);
    _loop.set(false);
    _file.setstate(std::ios::badbit);
    _states.connect();
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterReadLine::onOpenChange));
}

FilterReadLine::~FilterReadLine()
{
    // Open implies a file name, so "open" is writable here.
    if (_open.get())
        _open.set(false);
    closeStream();
}

void FilterReadLine::closeStream()
{
    _file.close();
    _file.setstate(std::ios::badbit);
}

void FilterReadLine::onOpenChange(const bool& open)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    closeStream();
    _lines.restart();
    if (open)
    {
        const std::string path =
            Poco::Path(_fileName.get(), Poco::Path::PATH_NATIVE).makeAbsolute().toString();
        _file.clear();
        try
        {
            _file.open(path, std::ios::in | std::ios::binary);
        }
        catch (...)
        {
            closeStream();
            throw;
        }
        _file.seekg(0);
    }
    _fileName.setIsWritable(!open);
}

void FilterReadLine::processData()
{
    if (_file.bad())
        return;
    std::string line;
    LineReader::Result read = readLine(line);
    if (read == LineReader::Result::LastLine || read == LineReader::Result::End)
    {
        if (!_loop.get())
        {
            closeStream();
            // A last line without a line feed is still a line.
            if (read == LineReader::Result::End)
                return;
        }
        else
        {
            _file.clear();
            _file.seekg(0);
            _lines.restart();
            if (read == LineReader::Result::End)
                read = readLine(line);
        }
    }
    if (read != LineReader::Result::Line && read != LineReader::Result::LastLine)
        return;
    const std::size_t end = line.find_last_not_of("\r\n");
    line.erase(end == std::string::npos ? 0 : end + 1);
    _line.data() = std::move(line);
    _line.flush();
}

LineReader::Result FilterReadLine::readLine(std::string& line)
{
    const LineReader::Result read = _lines.read(_file, line);
    if (read == LineReader::Result::TooLong)
        logBlockError(*this, tooLongLineText(_fileName.get(), _lines.getLimit()));
    return read;
}

} // namespace Blocks
} // namespace Weft
