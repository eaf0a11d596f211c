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

// Opaque here: the block and element types come with their classes from the
// engine's and the GUI core's modules when those are loaded in the same
// interpreter; the rest is handed on, never opened.
namespace Weft
{
namespace Core
{
class Filter;
}
}
namespace Hub
{
class BlockDesignerBase;
class SdkPropertiesReader;
}
namespace Bench
{
class FilterElement;
class FilterPluginElement;
class EmbeddableGroupElement;
}

%include "kestreltoolbar/Runs.i"

// No script constructs or deletes an object of the model.
%nodefaultctor;
%nodefaultdtor;
%include "kestreltoolbar/Options.i"
%include "kestreltoolbar/Environment.i"
%include "kestreltoolbar/Configuration.i"
%include "kestreltoolbar/Helpers.i"
%clearnodefaultctor;
%clearnodefaultdtor;
