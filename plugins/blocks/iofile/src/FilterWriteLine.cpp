#include "Weft/Blocks/IoFile/FilterWriteLine.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

FilterWriteLine::FilterWriteLine(const std::string& name)
    : Filter(name, true), _lineIn("line", this), _fileName("filename", &properties()),
      _autoOpen("autoOpen", &properties()), _open("open", &properties()),
      _endl("endl", &properties()), _flushEach("_flushEach", &properties()),
      _states(*this, _fileName, _autoOpen, _open)
{
    _fileName.setIsOutput(true);
    _autoOpen.set(false);
    _endl.set(true);
    _flushEach.set(false);
    _file.setstate(std::ios::badbit);
    _states.connect();
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterWriteLine::onOpenChange));
}

FilterWriteLine::~FilterWriteLine()
{
    // Open implies a file name, so "open" is writable here.
    if (_open.get())
        _open.set(false);
    closeStream();
}

void FilterWriteLine::closeStream()
{
    _file.close();
    _file.setstate(std::ios::badbit);
}

void FilterWriteLine::onOpenChange(const bool& open)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    closeStream();
    if (open)
    {
        _path = Poco::Path(_fileName.get(), Poco::Path::PATH_NATIVE).makeAbsolute().toString();
        _file.clear();
        try
        {
            _file.open(_path, std::ios::out | std::ios::trunc | std::ios::binary);
        }
        catch (...)
        {
            closeStream();
            throw;
        }
        _failureLogged = false;
    }
    _fileName.setIsWritable(!open);
    _endl.setIsWritable(!open);
    _flushEach.setIsWritable(!open);
}

void FilterWriteLine::processData()
{
    if (!_lineIn.updateData())
        return;
    const std::string& line = _lineIn.data(true);
    if (_file.bad())
        return;
    _file << line;
    if (_endl.get())
        _file << '\n';
    if (_flushEach.get())
        _file.flush();
    if (!_file && !_failureLogged)
    {
        _failureLogged = true;
        logBlockError(*this, "cannot write the file '" + _path + "'; its lines are lost");
    }
}

} // namespace Blocks
} // namespace Weft
