#include "Weft/Blocks/IoFile/FilterStringToFile.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

FilterStringToFile::FilterStringToFile(const std::string& name)
    : Filter(name, true), _message("message", this), _autoOpen("autoOpen", &properties()),
      _opened("opened", &properties()), _fileName("filename", &properties()),
      _endl("endl", &properties()), _flushEach("flushEach", &properties()),
      _states(*this, _fileName, _autoOpen, _opened)
{
    _autoOpen.set(false);
    _fileName.setIsInput(true);
    _endl.set(true);
    _flushEach.set(false);
    _states.connect(FileStateSwitch::Automatic::WithNewName);
    _opened.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterStringToFile::onOpened));
}

void FilterStringToFile::onOpened(const bool& opened)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _file.reset();
    if (!opened)
        return;
    _path = Poco::Path(_fileName.get()).makeAbsolute().toString();
    _file = std::make_unique<Poco::FileOutputStream>(_path);
    _failureLogged = false;
}

void FilterStringToFile::processData()
{
    // A string that comes while closed waits in the pin for the opening.
    if (!_message.updateData() || !_file)
        return;
    *_file << _message.data(true);
    if (_endl.get())
        *_file << "\n" << std::flush;
    else if (_flushEach.get())
        _file->flush();
    if (!*_file && !_failureLogged)
    {
        _failureLogged = true;
        logBlockError(*this, "cannot write the file '" + _path + "'; its strings are lost");
    }
}

} // namespace Blocks
} // namespace Weft
