// The Lua module of the firmware build model that the firmware tool bar
// publishes as "build": its configuration, the SDK environment, the sensor
// and firmware options, the debugger locations and the device helpers, and
// building or flashing from a script. Every object is borrowed from the tool
// bar; a handle kept past a configuration or environment the tool bar
// replaced raises "Object was deleted". The model is the shared library the
// tool bar uses, so a change made here is the tool bar's own.
%module KestrelToolbar

%{
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/ElementBase.h"
#include "Bench/FirmwareOption.h"
#include "Bench/SensorOption.h"
#define BINDINGS_MODULE_LIVENESS_ROOTS                                                             \
    , Bench::ElementBase, Bench::BuildConfiguration, Bench::BuildEnvironment, Bench::SensorOption, \
        Bench::FirmwareOption
%}

// The engine's module has the string class; this one makes no object.
%ignore std::string;
%include "common.i"

%{
#include "Bench/BuildDebugger.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/SdkPropertiesReader.h"
#include "Weft/Core/Filter.h"
%}

%include "kestreltoolbar/Runs.i"

// No script constructs or deletes an object of the model.
%nodefaultctor;
%nodefaultdtor;

// Opaque: handed on and compared, never opened. The block and element types
// come with their classes from the engine's and the GUI core's modules,
// which the application loads first; the others get classes without
// members here, so that their objects are typed pointers an argument takes.
// (The GUI core keeps the embeddable group opaque too.)
namespace Weft
{
namespace Core
{
class Filter;
}
}
namespace Bench
{
class FilterElement;
class FilterPluginElement;
class EmbeddableGroupElement {};
}
namespace Hub
{
class BlockDesignerBase {};
class SdkPropertiesReader {};
}
namespace std
{
template <typename T> class list {};
template <typename T> class set {};
template <typename K, typename V> class map {};
}
%template(ValueList) std::list<std::string>;
%template(BlockDesignerList) std::list<Hub::BlockDesignerBase*>;
%template(EmbeddableGroupList) std::list<Bench::EmbeddableGroupElement*>;
%template(SensorOptionSet) std::set<const Bench::SensorOption*>;
%template(StringMap) std::map<std::string, std::string>;
// Each is part of the object that hands it out and as good as that object.
BINDING_PART_OF_SELF(const std::list<std::string>&)
BINDING_PART_OF_SELF(const std::list<Hub::BlockDesignerBase*>&)
BINDING_PART_OF_SELF(const std::list<Bench::EmbeddableGroupElement*>&)
BINDING_PART_OF_SELF(const std::set<const Bench::SensorOption*>&)
BINDING_PART_OF_SELF(Hub::SdkPropertiesReader*)
%typemap(out) std::map<std::string, std::string>&, const std::map<std::string, std::string>& =
    const std::list<std::string>&;

%include "kestreltoolbar/Options.i"
%include "kestreltoolbar/Environment.i"
%include "kestreltoolbar/Configuration.i"
%include "kestreltoolbar/Helpers.i"
%clearnodefaultctor;
%clearnodefaultdtor;
