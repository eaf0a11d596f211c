#include "Weft/Core/DynamicFilterFactory.h"

#include "Util/System/ScopeExit.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Filter.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Weft
{
namespace Core
{

namespace
{

std::string describe(const std::string& componentName, const std::string& version,
                     const std::string& type)
{
    return componentName + "-" + version + "/" + type;
}

std::string describe(const AbstractFilterFactory& f)
{
    return describe(f.getComponentName(), f.getVersion().toString(), f.getType());
}

bool isSet(FactoryResolver::VersionPolicy policy, FactoryResolver::VersionPolicy flag)
{
    return (static_cast<int>(policy) & static_cast<int>(flag)) != 0;
}

} // namespace

DynamicFilterFactory::DynamicFilterFactory() = default;

DynamicFilterFactory::~DynamicFilterFactory()
{
    Factories::ScopedLock lock(_factories.getMutex());
    _factories.clear();
}

void DynamicFilterFactory::registerFactory(AbstractFilterFactory& f)
{
    Factories::ScopedLock lock(_factories.getMutex());
    const std::string type = f.getType();
    for (const AbstractFilterFactory* registered : _factories)
    {
        if (registered == &f || (type == registered->getType() &&
                                 f.getComponentName() == registered->getComponentName() &&
                                 f.getVersion() == registered->getVersion()))
            throw Poco::ExistsException("Factory for filter type '" + describe(f) +
                                        "' already registered");
    }
    _factories.push_back(&f);
}

void DynamicFilterFactory::unregisterFactory(AbstractFilterFactory& f)
{
    Factories::ScopedLock lock(_factories.getMutex());
    auto it = std::find(_factories.begin(), _factories.end(), &f);
    if (it == _factories.end())
        throw Poco::NotFoundException("Factory for filter type '" + describe(f) +
                                      "' not registered");
    _factories.erase(it);
}

AbstractFilterFactory* DynamicFilterFactory::resolve(const std::string& type,
                                                     const std::string& componentName,
                                                     const ComponentVersion& version,
                                                     FactoryResolver::VersionPolicy policy) const
{
    const bool anyComponent = isSet(policy, FactoryResolver::AnyComponent);
    const bool ignoreSuffix = isSet(policy, FactoryResolver::IgnoreSuffix);
    const bool useLowest = isSet(policy, FactoryResolver::UseLowest);
    const bool useHighest = isSet(policy, FactoryResolver::UseHighest);

    auto matches = [&](const AbstractFilterFactory* f)
    { return type == f->getType() && (anyComponent || componentName == f->getComponentName()); };

    for (AbstractFilterFactory* f : _factories)
    {
        if (matches(f) && f->getVersion().isEqual(version, ignoreSuffix))
            return f;
    }
    if (!useLowest && !useHighest)
        return nullptr;

    AbstractFilterFactory* best = nullptr;
    for (AbstractFilterFactory* f : _factories)
    {
        if (!matches(f))
            continue;
        if (!best)
            best = f;
        else if (useHighest && best->getVersion().isLower(f->getVersion(), ignoreSuffix))
            best = f;
        else if (useLowest && f->getVersion().isLower(best->getVersion(), ignoreSuffix))
            best = f;
    }
    return best;
}

bool DynamicFilterFactory::hasFactory(const std::string& type, const std::string& componentName,
                                      const std::string& version,
                                      FactoryResolver::VersionPolicy policy)
{
    const ComponentVersion requested(version);
    Factories::ScopedLock lock(_factories.getMutex());
    return resolve(type, componentName, requested, policy) != nullptr;
}

Filter& DynamicFilterFactory::createInstance(const std::string& name, const std::string& type,
                                             const std::string& componentName,
                                             const std::string& version,
                                             FactoryResolver::VersionPolicy policy)
{
    const ComponentVersion requested(version);
    Factories::ScopedLock factoriesLock(_factories.getMutex());
    AbstractFilterFactory* factory = resolve(type, componentName, requested, policy);
    if (!factory)
        throw Poco::NotFoundException("Factory for filter type '" +
                                      describe(componentName, version, type) + "' not registered");

    Creators::ScopedLock creatorsLock(_creators.getMutex());
    Filter* filter = factory->createInstance(name);
    if (!filter)
        throw Poco::NullPointerException("Factory for filter type '" + describe(*factory) +
                                         "' made no filter");
    Util::System::ScopeExit destroy([factory, filter] { factory->destroyInstance(filter); });
    _creators[filter] = factory;
    destroy.dismiss();
    return *filter;
}

void DynamicFilterFactory::destroyInstance(Filter* f)
{
    if (!f)
        return;
    AbstractFilterFactory* factory = nullptr;
    {
        Creators::ScopedLock lock(_creators.getMutex());
        auto it = _creators.find(f);
        if (it == _creators.end())
            throw Poco::NotFoundException("Factory for filter '" + f->getName() +
                                          "' not registered");
        factory = it->second;
        _creators.erase(it);
    }
    // Deleted outside the lock: a block's destructor unlinks its pins and so
    // waits for other flows' workers, which may be creating blocks meanwhile.
    factory->destroyInstance(f);
}

bool DynamicFilterFactory::hasFactory(const Filter* f) const
{
    Creators::ScopedLock lock(_creators.getMutex());
    return _creators.find(f) != _creators.end();
}

AbstractFilterFactory& DynamicFilterFactory::getFactory(const Filter* f) const
{
    Creators::ScopedLock lock(_creators.getMutex());
    auto it = _creators.find(f);
    if (it == _creators.end())
        throw Poco::NotFoundException("Unexisting factory for this filter");
    return *it->second;
}

void DynamicFilterFactory::enumerateFactoryTypes(std::vector<std::string>& types)
{
    Factories::ScopedLock lock(_factories.getMutex());
    types.clear();
    types.reserve(_factories.size());
    for (const AbstractFilterFactory* f : _factories)
        types.push_back(describe(*f));
}

} // namespace Core
} // namespace Weft
