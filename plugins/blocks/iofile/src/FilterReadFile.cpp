#include "Weft/Blocks/IoFile/FilterReadFile.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/IoFile/WholeTextFile.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

FilterReadFile::FilterReadFile(const std::string& name)
    : Filter(name, true), _path("path", this), _content("file", this),
      _fileName("filename", &properties()), _autoOpen("autoOpen", &properties()),
      _open("open", &properties()), _loop("loop", &properties()),
      _states(*this, _fileName, _autoOpen, _open)
{
    _path.setIsBlocking(false);
    _fileName.setIsInput(true);
    _autoOpen.set(false);
    _loop.set(false);
    _states.connect();
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterReadFile::onOpenChange));
}

void FilterReadFile::onOpenChange(const bool& open)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _content.data().clear();
    _contentReady = false;
    if (open)
    {
        _content.data() = readWholeTextFile(_fileName.get());
        _contentReady = true;
    }
    _fileName.setIsWritable(!open);
}

void FilterReadFile::processData()
{
    if (_open.get())
    {
        if (_contentReady)
            _content.flush();
        if (!_loop.get())
            _contentReady = false;
        return;
    }
    if (!_path.updateData())
        return;
    const std::string text = _path.data(true);
    try
    {
        const std::string path = Poco::Path(text, Poco::Path::PATH_GUESS).toString();
        std::string content = readWholeTextFile(path);
        _content.data() = std::move(content);
        _content.flush();
    }
    catch (const Poco::Exception& e)
    {
        logBlockError(*this, e.displayText());
    }
}

} // namespace Blocks
} // namespace Weft
