// A block-like pin manager element for tests of the shared block and panel
// behaviour: enabling creates a real engine block of the given type in a
// real engine flow, with the value, pin and event steps blocks take;
// disabling keeps the values and pins and destroys the engine block. It has
// no factory.
#pragma once

#include "Bench/PinManagerElement.h"
#include "Bench/Testing/TestElement.h"

#include "BlockTest/PluginLibrary.h"
#include "Weft/Core/FlowManager.h"

#include "Weft/Core/FactoryResolver.h"

#include <memory>
#include <string>

namespace Weft
{
namespace Core
{
class Filter;
class FilterManager;
} // namespace Core
} // namespace Weft

namespace Bench
{
namespace Testing
{

class TestElement;

class EngineBlockElement : public PinManagerElement
{
public:
    // Announced as a child of parent; starts disabled.
    EngineBlockElement(const QString& name, TestElement* parent, Weft::Core::FilterManager& flow,
                       const std::string& type, const std::string& plugin,
                       const std::string& version);
    ~EngineBlockElement() override;

    unsigned getType() const override { return ElementType::Filter; }
    QString getElementName() const override { return _name; }
    Weft::Core::PinManager* getInternal() const override;
    Weft::Core::Filter* getFilter() const { return _internal; }
    void enable() override;
    void disable() override;
    // Removes the pins (announced) before the test drops the element.
    void destroy();

    using PinManagerElement::restoreProperties;
    using PinManagerElement::storeProperties;

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override;

private:
    QString _name;
    Weft::Core::FilterManager& _flow;
    std::string _type;
    std::string _plugin;
    std::string _version;
    Weft::Core::Filter* _internal = nullptr;
};

// The engine with the pin test plug-in started, a project with one flow
// element "Main" and the engine flow behind it, and a second engine flow
// "Other" for links across flows.
struct PinTestEngine
{
    PinTestEngine();
    ~PinTestEngine();

    // A FilterPinList block ("Inputs" and "Outputs" name its pins) in Main.
    std::unique_ptr<EngineBlockElement> block(const QString& name,
                                              const std::string& type = "FilterPinList");
    // Starts both flows with no pause between passes.
    void startFlows();

    Weft::Core::FlowManager engine;
    BlockTest::PluginLibrary plugin{"WeftPluginPinTest-1.0.0"};
    Weft::Core::FilterManager& main;
    Weft::Core::FilterManager& other;
    TestElement project{"project", ElementType::Project};
    TestElement* flow;
};

} // namespace Testing
} // namespace Bench
