// The Lua module of the GUI core: the project's element tree (flows, groups,
// blocks, pins, links, panels, slides, plug-ins, factories, properties), the
// player facade and the script matrix class. Every element is borrowed from
// the project; a handle to a removed element raises "Object was deleted".
// After registration the module runs its prelude of global helpers.
%module BenchCore

%{
#include "Bench/ElementBase.h"
#define BINDINGS_MODULE_LIVENESS_ROOTS , Bench::ElementBase
%}

%include "common.i"

%{
#include "Bench/ElementRole.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/MoveableElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PlayerManager.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/RunningMode.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/TypedProperty.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/PluginMetaData.h"

#include "BenchCorePrelude.h"
%}

%include "benchcore/QtTypes.i"
%include "matrixclass.i"

namespace Weft
{
namespace Core
{
// Classes of the WeftCore module, or opaque.
class AbstractProperty;
class PropertyBag;
class ComponentVersion;
class PluginMetaData;
}
}

%include "benchcore/Constants.i"

namespace Bench
{
class ElementBase;
class MoveableElement;
class PinManager;
class PanelManager;
class PinManagerElement;
class FilterElement;
class PanelElement;
class SlideElement;
class FilterGroupElementBase;
class FilterGroupElement;
class FilterManagerElement;
class PluginElement;
class PanelPluginElement;
class FilterPluginElement;
class FactoryElement;
class PanelFactoryElement;
class FilterFactoryElement;
class PinElement;
class ExportPinElement;
class InputPinElement;
class RealInputPinElement;
class OutputPinElement;
class RealOutputPinElement;
class ExportInputPinElement;
class ExportOutputPinElement;
class SharedOutputPinElement;
class LinkElement;
class PropertyElement;
class PlayerManager;
class Project;
// Opaque to scripts.
class PanelBase;
class EmbeddableGroupElement;
class ExportLinkElement;
}

%{
namespace Bindings
{
// SWIG holds some lists returned by value in its value wrapper.
template <typename T> const T& listOf(const SwigValueWrapper<T>& list)
{
    return *&list;
}
} // namespace Bindings
%}

%define BENCH_ELEMENT_LIST(ELEMENT)
BINDING_OBJECT_LIST(QList<Bench::ELEMENT*>, Bench::ELEMENT)
BINDING_OBJECT_LIST(const QList<Bench::ELEMENT*>&, Bench::ELEMENT)
%enddef
BENCH_ELEMENT_LIST(PropertyElement)
BENCH_ELEMENT_LIST(OutputPinElement)
BENCH_ELEMENT_LIST(InputPinElement)
BENCH_ELEMENT_LIST(RealOutputPinElement)
BENCH_ELEMENT_LIST(RealInputPinElement)
BENCH_ELEMENT_LIST(ExportOutputPinElement)
BENCH_ELEMENT_LIST(ExportInputPinElement)
BENCH_ELEMENT_LIST(SharedOutputPinElement)
BENCH_ELEMENT_LIST(PanelElement)
BENCH_ELEMENT_LIST(FilterElement)
BENCH_ELEMENT_LIST(FilterGroupElement)
BENCH_ELEMENT_LIST(FilterManagerElement)
BENCH_ELEMENT_LIST(SlideElement)
BENCH_ELEMENT_LIST(LinkElement)
BENCH_ELEMENT_LIST(PluginElement)
BENCH_ELEMENT_LIST(FilterPluginElement)
BENCH_ELEMENT_LIST(PanelPluginElement)
BENCH_ELEMENT_LIST(FactoryElement)
BENCH_ELEMENT_LIST(FilterFactoryElement)
BENCH_ELEMENT_LIST(PanelFactoryElement)
BINDING_OBJECT_LIST(const QSet<Bench::PinManagerElement*>&, Bench::PinManagerElement)
%apply int { Bench::RunningMode };

%include "benchcore/Support.i"

// The interpreter keeps one class table per class name, and WeftCore has a
// PinManager of its own: this one is registered under another name and
// published in the module table as PinManager.
%rename(BenchPinManager) Bench::PinManager;

// Elements live as long as the project keeps them: no script constructs or
// deletes one.
%nodefaultctor;
%nodefaultdtor;
%include "benchcore/Elements.i"
%include "benchcore/Pins.i"
%include "benchcore/Plugins.i"
%include "benchcore/Properties.i"
%include "benchcore/Project.i"
%clearnodefaultctor;
%clearnodefaultdtor;

%init
%{
    lua_getglobal(L, "BenchCore");
    lua_getfield(L, -1, "BenchPinManager");
    lua_setfield(L, -2, "PinManager");
    lua_pushnil(L);
    lua_setfield(L, -2, "BenchPinManager");
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, BenchCorePrelude, std::strlen(BenchCorePrelude), "BenchCore prelude") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0)
        lua_error(L);
%}
