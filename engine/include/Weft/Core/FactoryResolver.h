// How a block type is looked up among the registered factories: the version
// policy of a request. The flags combine with |.
#pragma once

namespace Weft
{
namespace Core
{

class FactoryResolver
{
public:
    enum VersionPolicy
    {
        // Type, component name and full version must all match.
        Exact = 0,
        // Without an exact match, the lowest version of that type and component.
        UseLowest = 2,
        // Without an exact match, the highest version of that type and component.
        UseHighest = 4,
        // Any component name.
        AnyComponent = 32,
        // Versions compare by their numbers only.
        IgnoreSuffix = 64
    };

    FactoryResolver() = delete;
};

inline FactoryResolver::VersionPolicy operator|(FactoryResolver::VersionPolicy a,
                                                FactoryResolver::VersionPolicy b)
{
    return static_cast<FactoryResolver::VersionPolicy>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace Core
} // namespace Weft
