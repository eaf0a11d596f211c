// The role bits by which code asks what an element is. An element's type is
// the OR of the bits of its class and of every class and mix-in it derives
// from; code that needs one concrete class compares the whole type.
#pragma once

namespace Bench
{

enum ElementRole : unsigned
{
    ProjectRole = 0x1,
    FilterManagerRole = 0x2,
    FilterGroupRole = 0x4,
    FilterRole = 0x8,
    FactoryRole = 0x10,
    FilterFactoryRole = 0x20,
    PanelFactoryRole = 0x40,
    PluginRole = 0x80,
    FilterPluginRole = 0x100,
    PanelPluginRole = 0x200,
    PinRole = 0x400,
    InputPinRole = 0x800,
    OutputPinRole = 0x1000,
    RealInputPinRole = 0x2000,
    RealOutputPinRole = 0x4000,
    LinkRole = 0x8000,
    // Not a LinkRole: an export link joins a pin to its group's exported pin.
    ExportLinkRole = 0x10000,
    PanelRole = 0x20000,
    SlideRole = 0x40000,
    SharedOutputPinRole = 0x80000,
    ExportPinRole = 0x100000,
    ExportOutputPinRole = 0x200000,
    ExportInputPinRole = 0x400000,
    PropertyRole = 0x800000,
    FilterContainerRole = 0x1000000,
    PanelContainerRole = 0x2000000,
    PinContainerRole = 0x4000000,
    MoveableRole = 0x8000000,
    PinManagerRole = 0x10000000,
    EmbeddableGroupRole = 0x20000000
};

// The whole type of each element class, the value of its class constant Type.
namespace ElementType
{
constexpr unsigned Project = ProjectRole | PanelContainerRole | PinContainerRole;
constexpr unsigned FilterGroupBase = FilterContainerRole;
constexpr unsigned FilterManager = FilterManagerRole | FilterContainerRole;
constexpr unsigned FilterGroup =
    FilterGroupRole | FilterContainerRole | PanelContainerRole | PinContainerRole | MoveableRole;
constexpr unsigned EmbeddableGroup = FilterGroup | EmbeddableGroupRole;
constexpr unsigned PinManager = PinContainerRole | MoveableRole | PinManagerRole;
constexpr unsigned Filter = PinManager | FilterRole;
constexpr unsigned Panel = PinManager | PanelRole;
constexpr unsigned Factory = FactoryRole;
constexpr unsigned FilterFactory = FactoryRole | FilterFactoryRole;
constexpr unsigned PanelFactory = FactoryRole | PanelFactoryRole;
constexpr unsigned Plugin = PluginRole;
constexpr unsigned FilterPlugin = PluginRole | FilterPluginRole;
constexpr unsigned PanelPlugin = PluginRole | PanelPluginRole;
constexpr unsigned Pin = PinRole;
constexpr unsigned InputPin = PinRole | InputPinRole;
constexpr unsigned OutputPin = PinRole | OutputPinRole;
constexpr unsigned RealInputPin = InputPin | RealInputPinRole;
constexpr unsigned RealOutputPin = OutputPin | RealOutputPinRole;
constexpr unsigned SharedOutputPin = OutputPin | SharedOutputPinRole;
constexpr unsigned ExportInputPin = InputPin | ExportPinRole | ExportInputPinRole | MoveableRole;
constexpr unsigned ExportOutputPin = OutputPin | ExportPinRole | ExportOutputPinRole | MoveableRole;
constexpr unsigned Link = LinkRole;
constexpr unsigned ExportLink = ExportLinkRole;
constexpr unsigned Slide = SlideRole | PanelContainerRole;
constexpr unsigned Property = PropertyRole;
// The bits the mix-ins add.
constexpr unsigned PanelManagerMixin = PanelContainerRole;
constexpr unsigned PinManagerMixin = PinContainerRole;
constexpr unsigned MoveableMixin = MoveableRole;
} // namespace ElementType

} // namespace Bench
