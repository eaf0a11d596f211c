// A factory of named objects of base class T, tagged with the name and version
// of the component (plug-in) that provides it. Instantiated for blocks
// (AbstractFilterFactory) and for the GUI's panels.
#pragma once

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Export.h"

#include <string>

namespace Weft
{
namespace Core
{

template <class T> class WEFT_CORE_API AbstractFactory
{
public:
    // Raises the version parser's errors for a bad version text.
    AbstractFactory(const std::string& componentName, const std::string& version)
        : _componentName(componentName), _version(version)
    {
    }
    // A literal version text would otherwise match both other constructors.
    AbstractFactory(const std::string& componentName, const char* version)
        : _componentName(componentName), _version(std::string(version))
    {
    }
    AbstractFactory(const std::string& componentName, const ComponentVersion& version)
        : _componentName(componentName), _version(version)
    {
    }
    AbstractFactory(const AbstractFactory&) = default;
    AbstractFactory& operator=(const AbstractFactory&) = default;
    virtual ~AbstractFactory() = default;

    // Deletes an object this factory made; nothing for null.
    virtual void destroyInstance(T* object) = 0;
    // The type name of the objects this factory makes.
    virtual const char* getType() const = 0;

    T* createInstance(const std::string& name) { return createImpl(name); }

    const std::string& getComponentName() const { return _componentName; }
    const ComponentVersion& getVersion() const { return _version; }

protected:
    virtual T* createImpl(const std::string& name) = 0;

private:
    std::string _componentName;
    ComponentVersion _version;
};

} // namespace Core
} // namespace Weft
