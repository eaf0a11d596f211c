#include "Weft/Blocks/IoFile/FilterStringFromFile.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

#include <array>
#include <utility>

namespace Weft
{
namespace Blocks
{

namespace
{
constexpr int kMaxBlockSize = 256;
}

FilterStringFromFile::FilterStringFromFile(const std::string& name)
    : Filter(name, true), _message("message", this), _autoLoad("autoLoad", &properties()),
      _loaded("loaded", &properties()), _fileName("filename", &properties()),
      _blockSize("blockSize", &properties()), _loop("loop", &properties()),
      _states(*this, _fileName, _autoLoad, _loaded)
{
    _autoLoad.set(false);
    _fileName.setIsInput(true);
    setRange(_blockSize, 0, kMaxBlockSize, 1, 0);
    _loop.set(false);
    _states.connect(FileStateSwitch::Automatic::WithNewName);
    _loaded.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterStringFromFile::onLoaded));
}

void FilterStringFromFile::onLoaded(const bool& loaded)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _file.reset();
    if (!loaded)
        return;
    const std::string path = Poco::Path(_fileName.get()).makeAbsolute().toString();
    _file = std::make_unique<Poco::FileInputStream>(path);
}

void FilterStringFromFile::processData()
{
    if (!_file)
        return;
    // Read aside: a consumer may hold the value flushed before.
    std::string value;
    if (!readNext(value))
    {
        if (!_loop.get() || !_file->eof())
            return;
        _file->clear();
        _file->seekg(0);
        if (!readNext(value))
            return;
    }
    _message.data() = std::move(value);
    _message.flush();
}

// A last line without "\n" or a short last block is still a value.
bool FilterStringFromFile::readNext(std::string& value)
{
    const int blockSize = _blockSize.get();
    if (blockSize == 0)
    {
        std::getline(*_file, value);
        return !_file->fail();
    }
    std::array<char, kMaxBlockSize> buffer;
    _file->read(buffer.data(), blockSize);
    const std::streamsize count = _file->gcount();
    if (count <= 0)
        return false;
    value.assign(buffer.data(), static_cast<std::size_t>(count));
    return true;
}

} // namespace Blocks
} // namespace Weft
