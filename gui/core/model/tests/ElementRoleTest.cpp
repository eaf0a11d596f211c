// The role bits, the whole types of the element classes and is(mask).
#include "Bench/ElementRole.h"
#include "Bench/MoveableElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::TestElement;

struct TypeCase
{
    const char* element;
    unsigned type;
    unsigned expected;
};

TEST(ElementRoleTest, EveryClassTypeIsTheOrOfItsRoles)
{
    const TypeCase cases[] = {
        {"Project", ElementType::Project, 0x6000001},
        {"FilterGroupElementBase", ElementType::FilterGroupBase, 0x1000000},
        {"FilterManagerElement", ElementType::FilterManager, 0x1000002},
        {"FilterGroupElement", ElementType::FilterGroup, 0xF000004},
        {"EmbeddableGroupElement", ElementType::EmbeddableGroup, 0x2F000004},
        {"PinManagerElement", ElementType::PinManager, 0x1C000000},
        {"FilterElement", ElementType::Filter, 0x1C000008},
        {"PanelElement", ElementType::Panel, 0x1C020000},
        {"FactoryElement", ElementType::Factory, 0x10},
        {"FilterFactoryElement", ElementType::FilterFactory, 0x30},
        {"PanelFactoryElement", ElementType::PanelFactory, 0x50},
        {"PluginElement", ElementType::Plugin, 0x80},
        {"FilterPluginElement", ElementType::FilterPlugin, 0x180},
        {"PanelPluginElement", ElementType::PanelPlugin, 0x280},
        {"PinElement", ElementType::Pin, 0x400},
        {"InputPinElement", ElementType::InputPin, 0xC00},
        {"OutputPinElement", ElementType::OutputPin, 0x1400},
        {"RealInputPinElement", ElementType::RealInputPin, 0x2C00},
        {"RealOutputPinElement", ElementType::RealOutputPin, 0x5400},
        {"SharedOutputPinElement", ElementType::SharedOutputPin, 0x81400},
        {"ExportInputPinElement", ElementType::ExportInputPin, 0x8500C00},
        {"ExportOutputPinElement", ElementType::ExportOutputPin, 0x8301400},
        {"LinkElement", ElementType::Link, 0x8000},
        {"ExportLinkElement", ElementType::ExportLink, 0x10000},
        {"SlideElement", ElementType::Slide, 0x2040000},
        {"PropertyElement", PropertyElement::Type, 0x800000},
        {"PanelManager", ElementType::PanelManagerMixin, 0x2000000},
        {"PinManager", ElementType::PinManagerMixin, 0x4000000},
        {"MoveableElement", MoveableElement::Type, 0x8000000},
        {"ElementBase", ElementBase::Type, 0},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(c.type, c.expected) << c.element;
}

TEST(ElementRoleTest, RolesAreSingleBitsFromProjectToEmbeddableGroup)
{
    EXPECT_EQ(ProjectRole, 0x1u);
    EXPECT_EQ(EmbeddableGroupRole, 0x20000000u);
    unsigned all = 0;
    for (unsigned bit = ProjectRole; bit <= EmbeddableGroupRole; bit <<= 1)
        all |= bit;
    EXPECT_EQ(all, 0x3FFFFFFFu);
}

struct MaskCase
{
    unsigned type;
    unsigned mask;
    bool expected;
};

TEST(ElementRoleTest, IsNeedsEveryBitOfTheMask)
{
    const MaskCase cases[] = {
        {ElementType::Filter, FilterRole, true},
        {ElementType::FilterGroup, FilterRole, false},
        {ElementType::RealInputPin, PinRole | InputPinRole, true},
        {ElementType::ExportInputPin, PinRole | InputPinRole, true},
        {ElementType::RealOutputPin, PinRole | InputPinRole, false},
        {ElementType::ExportLink, LinkRole, false},
        {ElementType::Link, LinkRole, true},
        // A class's whole type as mask: the class and its subclasses.
        {ElementType::FilterGroup, ElementType::FilterGroup, true},
        {ElementType::EmbeddableGroup, ElementType::FilterGroup, true},
        {ElementType::FilterManager, ElementType::FilterGroup, false},
        {ElementType::Filter, ElementType::PinManager, true},
        {ElementType::Panel, ElementType::PinManager, true},
        {ElementType::Project, 0, true},
        {ElementType::Property, 0, true},
        {ElementType::Filter, MoveableRole, true},
        {ElementType::Slide, MoveableRole, false},
    };
    for (const MaskCase& c : cases)
    {
        const TestElement element("e", c.type);
        EXPECT_EQ(element.is(c.mask), c.expected) << std::hex << c.type << " is " << c.mask;
    }
}

} // namespace
} // namespace Bench
