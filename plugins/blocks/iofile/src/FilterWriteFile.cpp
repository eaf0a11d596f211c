#include "Weft/Blocks/IoFile/FilterWriteFile.h"

#include "Weft/Blocks/BlockLog.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

#include <exception>

namespace Weft
{
namespace Blocks
{

FilterWriteFile::FilterWriteFile(const std::string& name)
    : Filter(name, true), _content("file", this), _path("path", this),
      _fileName("filename", &properties())
{
    _path.setIsBlocking(false);
    _fileName.setFilter("*");
    _fileName.setIsOutput(true);
    _fileName.setExpandVariables(true);
}

void FilterWriteFile::processData()
{
    if (!_content.updateData())
        return;
    std::string target = _fileName.get();
    if (_path.updateData())
        target = _path.data(true);
    try
    {
        const std::string path = Poco::Path(target, Poco::Path::PATH_GUESS).toString();
        Poco::FileOutputStream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
        file << _content.data(true);
        file.close();
        if (!file)
            logBlockError(*this, "cannot write the file '" + path + "'");
    }
    catch (const Poco::Exception& e)
    {
        logBlockError(*this, e.displayText());
    }
    catch (const std::exception& e)
    {
        logBlockError(*this, e.what());
    }
}

} // namespace Blocks
} // namespace Weft
