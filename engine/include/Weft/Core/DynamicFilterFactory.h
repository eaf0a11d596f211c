// The registry of block factories and of the blocks they made. Blocks are
// created by type, component (plug-in) name and version, and each block is
// deleted by the factory, and so the plug-in, that allocated it.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/FactoryResolver.h"

#include "Util/System/LockableInstance.h"

#include <Poco/Mutex.h>

#include <map>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class AbstractFilterFactory;
class ComponentVersion;
class Filter;

class WEFT_CORE_API DynamicFilterFactory
{
public:
    DynamicFilterFactory();
    // The factories belong to their plug-ins and are not deleted.
    virtual ~DynamicFilterFactory();

    DynamicFilterFactory(const DynamicFilterFactory&) = delete;
    DynamicFilterFactory& operator=(const DynamicFilterFactory&) = delete;

    // Poco::ExistsException when f, or a factory of the same type, component
    // and version (suffix included), is registered already.
    void registerFactory(AbstractFilterFactory& f);
    // Poco::NotFoundException when f is not registered. Blocks f made are left alone.
    void unregisterFactory(AbstractFilterFactory& f);

    bool hasFactory(const std::string& type, const std::string& componentName,
                    const std::string& version, FactoryResolver::VersionPolicy policy);
    // Poco::NotFoundException when no factory fits the request.
    Filter& createInstance(const std::string& name, const std::string& type,
                           const std::string& componentName, const std::string& version,
                           FactoryResolver::VersionPolicy policy);
    // Deletes f through the factory that made it; nothing for null.
    // Poco::NotFoundException when f was not made here.
    void destroyInstance(Filter* f);

    bool hasFactory(const Filter* f) const;
    // Poco::NotFoundException when f was not made here.
    AbstractFilterFactory& getFactory(const Filter* f) const;

    // "component-version/type" for each factory, in registration order.
    void enumerateFactoryTypes(std::vector<std::string>& types);

private:
    using Factories =
        Util::System::InheritLockableInstance<std::vector<AbstractFilterFactory*>, Poco::Mutex>;
    using Creators =
        Util::System::InheritLockableInstance<std::map<const Filter*, AbstractFilterFactory*>,
                                              Poco::Mutex>;

    // Caller holds the factories mutex. Null when nothing fits.
    AbstractFilterFactory* resolve(const std::string& type, const std::string& componentName,
                                   const ComponentVersion& version,
                                   FactoryResolver::VersionPolicy policy) const;

    Factories _factories;
    Creators _creators;
};

} // namespace Core
} // namespace Weft
