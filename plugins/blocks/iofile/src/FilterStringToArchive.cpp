#include "Weft/Blocks/IoFile/FilterStringToArchive.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/IoFile/ArchiveName.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Path.h>

#include <zlib.h>

namespace Weft
{
namespace Blocks
{

FilterStringToArchive::FilterStringToArchive(const std::string& name)
    : Filter(name, true), _write("write", &properties()), _fileName("filename", &properties()),
      _endl("endl", &properties()), _message("message", this)
{
    _write.set(false);
    _write.setIsSerializable(false);
    _write.setIsWritable(false);
    _fileName.setFilter("*.gz *.zlib");
    _fileName.setIsOutput(true);
    _fileName.setExpandVariables(true);
    _endl.set(true);
    _fileName.setValidator(
        Core::ValueProperty<std::string>::Validator(this, &FilterStringToArchive::onFileName));
    _write.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterStringToArchive::onWrite));
}

FilterStringToArchive::~FilterStringToArchive()
{
    finish();
}

void FilterStringToArchive::onFileName(const std::string& name)
{
    acceptArchiveName(_write, name);
}

void FilterStringToArchive::onWrite(const bool& write)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    finish();
    if (!write)
        return;
    _path = Poco::Path(_fileName.get()).makeAbsolute().toString();
    _file = std::make_unique<Poco::FileOutputStream>(_path);
    _deflater = std::make_unique<Poco::DeflatingOutputStream>(
        *_file,
        isGzipName(_path) ? Poco::DeflatingStreamBuf::STREAM_GZIP
                          : Poco::DeflatingStreamBuf::STREAM_ZLIB,
        Z_DEFAULT_COMPRESSION);
    _failureLogged = false;
}

// Writes the end of the compressed stream, then closes the file.
void FilterStringToArchive::finish()
{
    if (_deflater)
    {
        try
        {
            _deflater->close();
        }
        catch (const Poco::Exception&)
        {
            // Reported below through the file's state.
            _file->setstate(std::ios::badbit);
        }
        checkWritten();
        _deflater.reset();
    }
    if (_file)
    {
        _file->close();
        _file.reset();
    }
}

void FilterStringToArchive::processData()
{
    if (!_deflater || !_message.updateData())
        return;
    *_deflater << _message.data(true);
    if (_endl.get())
    {
        // A sync flush, and on to the disk.
        *_deflater << "\n" << std::flush;
        _file->flush();
    }
    checkWritten();
}

void FilterStringToArchive::checkWritten()
{
    if ((*_deflater && *_file) || _failureLogged)
        return;
    _failureLogged = true;
    logBlockError(*this, "cannot write the archive '" + _path + "'; its strings are lost");
}

} // namespace Blocks
} // namespace Weft
