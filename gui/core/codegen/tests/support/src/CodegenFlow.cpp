#include "Bench/Testing/CodegenFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace Testing
{

namespace
{

const char* const Primitives = R"(<primitives>
<primitive block-name="Through"><embeddable>true</embeddable>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:in}</data-ctype>
    <vector-size>{input:in:size}</vector-size></outputpin>
</primitive>
<primitive block-name="Pair"><embeddable>true</embeddable>
  <inputpin name="a"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <inputpin name="b"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:a}</data-ctype>
    <vector-size>{input:a:size}</vector-size></outputpin>
</primitive>
<primitive block-name="Source"><embeddable>true</embeddable><producer>true</producer>
  <outputpin name="out"><data-ctype>float</data-ctype><scalar>true</scalar></outputpin>
</primitive>
<primitive block-name="Sink"><embeddable>true</embeddable><consumer>true</consumer>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
</primitive>
<primitive block-name="Feedback"><embeddable>true</embeddable><feedback>true</feedback>
  <feedback-input>loop</feedback-input>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <inputpin name="loop"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:in}</data-ctype>
    <vector-size>{input:in:size}</vector-size></outputpin>
</primitive>
<primitive block-name="Stateful"><embeddable>true</embeddable><self-class>stateful_t</self-class>
  <init-function><name>stateful_init</name><property name="Gain"/><buffer name="history"/>
    <constant name="size"/></init-function>
  <buffer name="history"><data-ctype>float</data-ctype><vector-size>{property:N}</vector-size></buffer>
  <constant name="size"><value>{property:N} * 2.5</value><data-ctype>int32</data-ctype></constant>
  <property name="Gain"><data-ctype>float</data-ctype><data-size>{generic}</data-size></property>
  <update-function><name>stateful_update</name><inputpin name="in"/><outputpin name="out"/>
  </update-function>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:in}</data-ctype>
    <vector-size>{input:in:size}</vector-size></outputpin>
</primitive>
<primitive block-name="CCode"><embeddable>true</embeddable>
  <inputpin name="input"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>
  </inputpin>
  <outputpin name="output"><data-ctype>float</data-ctype>
    <vector-size>{input:input:size}</vector-size></outputpin>
</primitive>
<primitive block-name="Sensor"><sensor>true</sensor>
  <sensor-type>VLT_SENSOR_TYPE_ACCELEROMETER</sensor-type><sensor-format>f@3</sensor-format>
  <sensor-event-padding>2</sensor-event-padding>
</primitive>
</primitives>)";

} // namespace

CodegenFlow::CodegenFlow(const QString& help)
    : project("CodegenFlow", "<help>" + help + "</help>", Primitives),
      fusion(project.flow()->createEmbeddableGroup("Fusion"))
{
    fusion->setProperty("Format", "f@3");
}

FilterElement* CodegenFlow::add(const QString& name, const QString& type)
{
    return project.add(fusion, name, type);
}

FilterElement* CodegenFlow::addOutside(const QString& name, const QString& type)
{
    return project.add(project.flow(), name, type);
}

void CodegenFlow::link(FilterElement* from, const char* out, FilterElement* to, const char* in)
{
    CodegenProject::link(from->getOutputPin(out), to->getInputPin(in));
}

FilterElement* CodegenFlow::sensor()
{
    if (!_sensor)
        _sensor = addOutside("Acc", "Sensor");
    return _sensor;
}

InputPinElement* CodegenFlow::input(const QString& name, FilterElement* to, const char* in,
                                    bool fromSensor)
{
    InputPinElement* pin = CodegenProject::exportInput(fusion, name, to->getInputPin(in));
    if (fromSensor)
        CodegenProject::link(sensor()->getOutputPin("data"), pin);
    return pin;
}

void CodegenFlow::output(FilterElement* from, const char* out)
{
    CodegenProject::exportOutput(fusion, from->getOutputPin(out));
}

std::string CodegenFlow::build(const std::set<std::string>& symbols)
{
    project.start();
    builder = std::make_unique<AST::DataflowBuilder>(dataflow, symbols);
    try
    {
        builder->build(fusion);
    }
    catch (const Poco::Exception& e)
    {
        return e.message();
    }
    return std::string();
}

} // namespace Testing
} // namespace Bench
