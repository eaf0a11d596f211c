#include "Weft/Blocks/IoFile/ArchiveName.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

namespace
{
std::string extensionOf(const std::string& name)
{
    return Poco::Path(name).getExtension();
}
} // namespace

void acceptArchiveName(const Core::ValueProperty<bool>& state, const std::string& name)
{
    const std::string extension = extensionOf(name);
    if (!name.empty() && extension != "gz" && extension != "zlib")
        throw Poco::FileException("File extension must be zlib or gz");
    if (state.get())
        state.set(false);
    state.setIsWritable(!name.empty());
}

bool isGzipName(const std::string& name)
{
    return extensionOf(name) == "gz";
}

} // namespace Blocks
} // namespace Weft
