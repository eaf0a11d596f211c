#include "Weft/Core/PluginMetaData.h"

namespace Weft
{
namespace Core
{

const std::string PluginMetaData::sPlatform("linux");

} // namespace Core
} // namespace Weft
