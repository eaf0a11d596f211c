#include "Weft/Blocks/IoFile/FilterStringFromArchive.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/IoFile/ArchiveName.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

#include <utility>

namespace Weft
{
namespace Blocks
{

FilterStringFromArchive::FilterStringFromArchive(const std::string& name)
    : Filter(name, true), _read("read", &properties()), _fileName("filename", &properties()),
      _loop("loop", &properties()), _message("message", this)
{
    _read.set(false);
    _read.setIsSerializable(false);
    _read.setIsWritable(false);
    _fileName.setFilter("*.gz *.zlib");
    _fileName.setIsInput(true);
    _fileName.setExpandVariables(true);
    _loop.set(false);
    _fileName.setValidator(
        Core::ValueProperty<std::string>::Validator(this, &FilterStringFromArchive::onFileName));
    _read.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterStringFromArchive::onRead));
}

void FilterStringFromArchive::onFileName(const std::string& name)
{
    acceptArchiveName(_read, name);
}

void FilterStringFromArchive::onRead(const bool& read)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _inflater.reset();
    _file.reset();
    _lines.restart();
    if (!read)
        return;
    _path = Poco::Path(_fileName.get()).makeAbsolute().toString();
    _file = std::make_unique<Poco::FileInputStream>(_path);
    startInflating();
}

void FilterStringFromArchive::startInflating()
{
    _inflater = std::make_unique<Poco::InflatingInputStream>(
        *_file, isGzipName(_path) ? Poco::InflatingStreamBuf::STREAM_GZIP
                                  : Poco::InflatingStreamBuf::STREAM_ZLIB);
}

void FilterStringFromArchive::processData()
{
    if (!_inflater)
        return;
    // Read aside: a consumer may hold the value flushed before. A last line
    // without "\n" is not sent.
    std::string line;
    LineReader::Result read = readLine(line);
    if (read == LineReader::Result::LastLine || read == LineReader::Result::End)
    {
        if (!_loop.get())
            return;
        // A new inflating stream: the old one keeps the end it met.
        _inflater.reset();
        _file->clear();
        _file->seekg(0);
        _lines.restart();
        startInflating();
        read = readLine(line);
    }
    if (read != LineReader::Result::Line)
        return;
    _message.data() = std::move(line);
    _message.flush();
}

LineReader::Result FilterStringFromArchive::readLine(std::string& line)
{
    const LineReader::Result read = _lines.read(*_inflater, line);
    if (read == LineReader::Result::Failed)
        stopOnError();
    else if (read == LineReader::Result::TooLong)
        logBlockError(*this, tooLongLineText(_path, _lines.getLimit()));
    return read;
}

void FilterStringFromArchive::stopOnError()
{
    logBlockError(*this, "cannot decompress '" + _path + "'; reading stops");
    _inflater.reset();
}

} // namespace Blocks
} // namespace Weft
