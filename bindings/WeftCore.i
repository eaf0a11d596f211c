// The Lua module (and the Python module _pyWeftCore) of the dataflow engine: flows, blocks, pins, properties,
// plug-ins and flow files, reached from the flow manager singleton that the
// application shares with this library. Everything it returns is borrowed
// from the engine, except what a script makes with a constructor.
%module WeftCore
%include "common.i"

%{
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/NamedObject.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/Pin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Plugin.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyBagOwner.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/Synchronizer.h"

#include <istream>

namespace Weft
{
namespace Core
{
// A layout manager's name for the pin managers it lays out, as scripts see it.
typedef PinManager LayoutNode;
} // namespace Core
} // namespace Weft
%}

%constant int DEFINE_NO_DEPRECATED = 0;

namespace Poco
{
typedef unsigned long long UInt64;
}
%apply int { Weft::Core::FactoryResolver::VersionPolicy };
// Layout order as a table of pin managers.
BINDING_OBJECT_LIST(const std::vector<Weft::Core::PinManager*>&, Weft::Core::PinManager)

namespace Weft
{
namespace Core
{

class PinManager;
class LayoutManager;
class AbstractOutputPin;
class PropertyBag;
// Opaque to scripts: handed on, never opened.
class Synchronizer;
class DynamicFilterFactory;
class PropertyObserver;
class Plugin;
class PluginMetaData;

class NamedObject
{
public:
    NamedObject();
    NamedObject(const std::string& name);
    virtual ~NamedObject();
    const std::string& getName() const;
};

%nodefaultctor Pin;
class Pin : public NamedObject
{
public:
    virtual void detach() = 0;
    virtual void detachIfSynchronous() = 0;
    virtual bool isAttached() const = 0;
    PinManager* getManager() const;
    Synchronizer* getSynchronizer() const;
    virtual const std::string& getType() const = 0;
};

%nodefaultctor AbstractInputPin;
class AbstractInputPin : public Pin
{
public:
    void setBufferProperties(std::size_t bufferSize, bool isLifo);
    void getBufferProperties(std::size_t& bufferSize, bool& isLifo) const;
    void setIsBlocking(bool isBlocking);
    bool getIsBlocking() const;
    bool getIsSynchronous() const;
    virtual AbstractOutputPin* getSource() const;
    virtual void clearData() = 0;
    virtual void detach();
    virtual void detachIfSynchronous();
    virtual bool isAttached() const;
};
%extend AbstractInputPin
{
    // The engine's buffer of one value, first in first out, by default.
    void setBufferProperties(std::size_t bufferSize) { $self->setBufferProperties(bufferSize, false); }
    void setBufferProperties() { $self->setBufferProperties(1, false); }
}

%nodefaultctor AbstractOutputPin;
class AbstractOutputPin : public Pin
{
public:
    virtual void addTarget(AbstractInputPin& target, bool asynchronous = false);
    virtual void removeTarget(AbstractInputPin& target, bool onlyIfSynchronous = false);
    virtual Weft::Core::AbstractOutputPin::Targets getTargets() const;
    virtual std::vector<Weft::Core::Pin::CompletePinName> targetsName() const;
    virtual void detach();
    virtual void detachIfSynchronous();
    virtual bool isAttached() const;
};

%nodefaultctor PinManager;
class PinManager : public NamedObject
{
public:
    const Weft::Core::PinManager::InputPinContainer& getInputPins() const;
    const Weft::Core::PinManager::OutputPinContainer& getOutputPins() const;
    AbstractInputPin& getInputPin(const std::string& name) const;
    bool hasInputPin(const std::string& name) const;
    void removeAllInputPins();
    AbstractOutputPin& getOutputPin(const std::string& name) const;
    bool hasOutputPin(const std::string& name) const;
    void removeAllOutputPins();
    virtual void processData() = 0;
    void detach();
    void detachSynchronous();
    LayoutManager* getManager() const;
    virtual Synchronizer* getSynchronizer();
};
typedef PinManager LayoutNode;

%nodefaultctor AbstractProperty;
%nodefaultdtor AbstractProperty;
class AbstractProperty : public NamedObject
{
public:
    virtual bool isWritable() const = 0;
    virtual bool isSerializable() const = 0;
    bool getIsWritable() const;
    bool getIsSerializable() const;
    std::string serialize() const;
    virtual void serialize(std::string& text) const = 0;
    virtual void deSerialize(const std::string& text) const = 0;
    Synchronizer* getSynchronizer() const;
    PropertyBag* getBag() const;
    void setCallback(const Weft::Core::AbstractProperty::ChangeCallback& callback) const;
    void set() const;
};
%extend AbstractProperty
{
    void set(bool value) const { Bindings::PropertyAccess::set<bool>(*$self, value); }
    void set(int value) const { Bindings::PropertyAccess::set<int>(*$self, value); }
    void set(const std::string& value) const { Bindings::PropertyAccess::set<std::string>(*$self, value); }
    void setBool(bool value) const { Bindings::PropertyAccess::set<bool>(*$self, value); }
    void setString(const std::string& value) const { Bindings::PropertyAccess::set<std::string>(*$self, value); }
    void setInt(int value) const { Bindings::PropertyAccess::set<int>(*$self, value); }
    void setUInt(unsigned int value) const { Bindings::PropertyAccess::set<unsigned int>(*$self, value); }
    void setIndex(unsigned int value) const { Bindings::PropertyAccess::set<unsigned int>(*$self, value); }
    void setDouble(double value) const { Bindings::PropertyAccess::set<double>(*$self, value); }
    void setFloat(float value) const { Bindings::PropertyAccess::set<float>(*$self, value); }
    void setMatrix(unsigned int rows, unsigned int cols, const Bindings::MatrixValues& values) const
    {
        Bindings::PropertyAccess::set<CvxMatrixXd>(*$self, Bindings::toMatrix(rows, cols, values));
    }
    int getInt() const { return Bindings::PropertyAccess::get<int>(*$self); }
    unsigned int getUInt() const { return Bindings::PropertyAccess::get<unsigned int>(*$self); }
    unsigned int getIndex() const { return Bindings::PropertyAccess::get<unsigned int>(*$self); }
    bool getBool() const { return Bindings::PropertyAccess::get<bool>(*$self); }
    std::string getString() const { return Bindings::PropertyAccess::get<std::string>(*$self); }
    double getDouble() const { return Bindings::PropertyAccess::get<double>(*$self); }
    float getFloat() const { return Bindings::PropertyAccess::get<float>(*$self); }
    CvxMatrixXd getMatrix() const { return Bindings::PropertyAccess::get<CvxMatrixXd>(*$self); }
}

class PropertyBag
{
public:
    PropertyBag();
    virtual ~PropertyBag();
    void registerProperty(const std::string& name, AbstractProperty& property);
    void registerProperty(AbstractProperty& property);
    void unregisterProperty(const AbstractProperty& property);
    void unregisterProperty(const std::string& name);
    void unRegisterProperty(const AbstractProperty& property);
    void unRegisterProperty(const std::string& name);
    const AbstractProperty& get(const std::string& name) const;
    void enumerate(std::vector<std::string>& names) const;
    void registerObserver(PropertyObserver* observer) const;
    void unregisterObserver(PropertyObserver* observer) const;
    void notifyPropertyChanged(const AbstractProperty& property) const;
    bool hasObservers() const;
    void setSynchronizer(Synchronizer* synchronizer) const;
    Synchronizer* getSynchronizer() const;
};

class PropertyBagOwner
{
public:
    PropertyBagOwner();
    virtual ~PropertyBagOwner();
    const AbstractProperty& properties(const std::string& name) const;
    PropertyBag& properties();
    const AbstractProperty& getProperty(const std::string& name) const;
};

%nodefaultctor Filter;
class Filter : public PinManager, public PropertyBagOwner
{
public:
    virtual void processData() = 0;
    virtual const char* getType() const = 0;
    bool getIsSerializable() const;
    void setIsSerializable(bool isSerializable);
};

%nodefaultctor LayoutManager;
class LayoutManager : public NamedObject
{
public:
    void addToLayout(LayoutNode* pm);
    void removeFromLayout(LayoutNode* pm);
    const Weft::Core::LayoutManager::Layout& getLayout() const;
    const std::vector<Weft::Core::PinManager*>& getSortedNodes() const;
    virtual Synchronizer* getSynchronizer() const;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;
};

class FilterManager : public LayoutManager
{
public:
    FilterManager(const std::string& name);
    virtual ~FilterManager();
    void setMinPeriod(unsigned int ms);
    unsigned int getMinPeriod() const;
    Filter& createFilter(const std::string& name, const std::string& type,
                         const std::string& componentName, const std::string& componentVersion,
                         Weft::Core::FactoryResolver::VersionPolicy policy);
    void destroyFilter(std::string name);
    void injectFilter(Filter& filter);
    void extractFilter(Filter& filter);
    Filter& getFilter(const std::string& name) const;
    void enumerateFilters(std::vector<std::string>& names) const;
    bool hasFilter(const std::string& name) const;
    bool hasCreatedFilters() const;
    bool hasInjectedFilters() const;
    bool hasFilters() const;
    void renameFilter(const std::string& oldName, const std::string& newName);
    virtual void start();
    virtual void stop();
    virtual bool isStarted() const;
    bool processOne();
    void enableBlocking(bool enable);
    bool getIsSerializable() const;
    void setIsSerializable(bool isSerializable);
};

class PluginManager
{
public:
    PluginManager();
    virtual ~PluginManager();
    void loadPlugin(const std::string& path);
    void loadAllPlugins(const std::string& pattern);
    void unloadPlugin(const std::string& path);
    void enumerateDynamicLibraries(std::vector<std::string>& paths) const;
    void enumerateDynamicPlugins(const std::string& path, std::vector<Weft::Core::PluginManager::ComponentIndex>& indexes) const;
    void enumerateAllPlugins(std::vector<Weft::Core::PluginManager::ComponentIndex>& indexes) const;
    bool hasPlugin(const std::string& path) const;
    const PluginMetaData& getPluginMetaData(const std::string& name, const std::string& version) const;
    const PluginMetaData& getPluginMetaData(const Weft::Core::PluginManager::ComponentIndex& index) const;
    void installPlugin(Plugin& plugin);
    void uninstallPlugin(Plugin& plugin);
};

class FlowManager
{
public:
    virtual ~FlowManager();
    static FlowManager& instance();
    static FlowManager* instancePtr();
    DynamicFilterFactory& getFilterFactory() const;
    FilterManager& createFilterManager(const std::string& name);
    void destroyFilterManager(std::string name);
    FilterManager& getFilterManager(const std::string& name) const;
    void enumerateFilterManagers(std::vector<std::string>& names) const;
    bool hasFilterManager(const std::string& name) const;
    void renameFilterManager(const std::string& oldName, const std::string& newName);
    void clearFilterManagers();
    void startFilterManagers();
    void stopFilterManagers();
    void processOneFilterManagers();
    PluginManager& getPluginManager() const;
};

// A second flow manager would take the singleton's place from the
// application's, and leave none when collected: only without one.
%extend FlowManager
{
    FlowManager()
    {
        if (Weft::Core::FlowManager::instancePtr())
            throw Poco::ExistsException("A flow manager exists already: FlowManager_instance() gives it");
        return new Weft::Core::FlowManager();
    }
}

class FlowManagerReader
{
public:
    enum ImportMode
    {
        ErrorIfExists = 0,
        RenameIfExists = 1,
        MergeIfExists = 2
    };
    FlowManagerReader(FlowManager& flowManager);
    virtual ~FlowManagerReader();
    void setVersionPolicy(int policy);
    void setManagerImportMode(ImportMode mode);
    void setRenameFilters(bool rename);
    void ignoreFilterManager(const std::string& name);
    void ignoreFilter(const std::string& name);
    void renameFilterManager(const std::string& oldName, const std::string& newName);
    void renameFilter(const std::string& oldName, const std::string& newName);
    void renameAllFilterManagers(const std::string& name);
    void setPrefix(const std::string& prefix);
    const std::string& getPrefix() const;
    void setPluginListener(Weft::Core::FlowManagerReader::PluginListener* listener);
    Weft::Core::FlowManagerReader::PluginListener* getPluginListener() const;
    void read(const std::string& path);
    void read(std::istream& input);
    const std::vector<std::string>& getCreatedFilterMgrNames() const;
    const Weft::Core::FlowManagerReader::FilterContainer& getCreatedFilterNames() const;
    const Weft::Core::FlowManagerReader::PropertyContainer& getProjectProperties() const;
    Poco::UInt64 getModifiedDate() const;
    const std::vector<std::string>& getErrors() const;
};

class FlowManagerWriter
{
public:
    FlowManagerWriter(const FlowManager& flowManager);
    virtual ~FlowManagerWriter();
    void write(const std::string& path);
    void addIgnoredManager(const std::string& managerName);
    void addIgnoredFilter(const std::string& managerName, const std::string& filterName);
};

// The typed pins; the string and matrix instances follow.
%nodefaultctor InputPinBase;
template <class T> class InputPinBase : public AbstractInputPin
{
public:
    virtual const std::string& getType() const;
};

template <class T> class InputPin : public InputPinBase<T>
{
public:
    InputPin(const std::string& name, PinManager* owner);
    virtual ~InputPin();
    bool updateData();
    bool forceUpdateData(bool& isNew);
    bool forceUpdateNewData();
    virtual void clearData();
    // Poco::IllegalStateException without a value at hand.
    const T& data(const bool consume);
    double getWhen() const;
};

%nodefaultctor OutputPinBase;
template <class T> class OutputPinBase : public AbstractOutputPin
{
public:
    virtual const std::string& getType() const;
    void addTarget(InputPinBase<T>& target, bool asynchronous = false);
};

template <class T> class OutputPin : public OutputPinBase<T>
{
public:
    OutputPin(const std::string& name, PinManager* owner);
    virtual ~OutputPin();
    T& data();
    void flush(double time);
    void flush();
};

} // namespace Core
} // namespace Weft

%extend Weft::Core::OutputPin<std::string>
{
    void setData(const std::string& data) { $self->setData(data); }
}
%extend Weft::Core::OutputPin<CvxMatrixXd>
{
    void setData(unsigned int rows, unsigned int cols, const Bindings::MatrixValues& values)
    {
        $self->setData(Bindings::toMatrix(rows, cols, values));
    }
}

%template(StringInputPinBase) Weft::Core::InputPinBase<std::string>;
%template(StringInputPin) Weft::Core::InputPin<std::string>;
%template(StringOutputPinBase) Weft::Core::OutputPinBase<std::string>;
%template(StringOutputPin) Weft::Core::OutputPin<std::string>;
%template(MatrixInputPinBase) Weft::Core::InputPinBase<CvxMatrixXd>;
%template(MatrixInputPin) Weft::Core::InputPin<CvxMatrixXd>;
%template(MatrixOutputPinBase) Weft::Core::OutputPinBase<CvxMatrixXd>;
%template(MatrixOutputPin) Weft::Core::OutputPin<CvxMatrixXd>;

#ifdef SWIGLUA
%luacode {
wf = WeftCore
}
#endif
