#include "Weft/Blocks/IoFile/FilterStringFromFile.h"

#include "Weft/Blocks/BlockLog.h"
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
    _lines.restart();
    if (!loaded)
        return;
    const std::string path = Poco::Path(_fileName.get()).makeAbsolute().toString();
    _file = std::make_unique<Poco::FileInputStream>(path);
}

void FilterStringFromFile::processData()
{
    if (!_file)
        return;
    // Read aside: a consumer may hold the value flushed before. A last line
    // without "\n", or a last block shorter than "blockSize", is not sent.
    std::string value;
    Read read = readNext(value);
    if (read == Read::End)
    {
        if (!_loop.get())
            return;
        _file->clear();
        _file->seekg(0);
        _lines.restart();
        read = readNext(value);
    }
    if (read != Read::Value)
        return;
    _message.data() = std::move(value);
    _message.flush();
}

FilterStringFromFile::Read FilterStringFromFile::readNext(std::string& value)
{
    const int blockSize = _blockSize.get();
    if (blockSize > 0)
    {
        std::array<char, kMaxBlockSize> buffer;
        _file->read(buffer.data(), blockSize);
        if (_file->gcount() < blockSize)
            return _file->eof() ? Read::End : Read::Nothing;
        value.assign(buffer.data(), static_cast<std::size_t>(blockSize));
        return Read::Value;
    }
    switch (_lines.read(*_file, value))
    {
    case LineReader::Result::Line:
        return Read::Value;
    case LineReader::Result::LastLine:
    case LineReader::Result::End:
        return Read::End;
    case LineReader::Result::TooLong:
        logBlockError(*this, tooLongLineText(_fileName.get(), _lines.getLimit()));
        return Read::Nothing;
    default:
        return Read::Nothing;
    }
}

} // namespace Blocks
} // namespace Weft
