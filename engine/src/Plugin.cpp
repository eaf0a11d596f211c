#include "Weft/Core/Plugin.h"

namespace Weft
{
namespace Core
{

namespace
{

std::string withoutPluginPrefix(const std::string& name)
{
    static const std::string prefix("Plugin");
    if (name.compare(0, prefix.size(), prefix) == 0)
        return name.substr(prefix.size());
    return name;
}

} // namespace

Plugin::Plugin(const std::string& name, const std::string& version)
    : NamedObject(withoutPluginPrefix(name)), _version(version)
{
}

Plugin::~Plugin() = default;

} // namespace Core
} // namespace Weft
