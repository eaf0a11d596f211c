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

// The named primitives: float data shaped like an input, a property or a
// size expression.
#define GENERIC_IN(pin)                                                                            \
    "<inputpin name='" pin "'><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>"  \
    "</inputpin>"
#define OPTIONAL_IN(pin)                                                                           \
    "<inputpin name='" pin "'><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>"  \
    "<optional-data>true</optional-data></inputpin>"
#define SIZED(block, inputs, out, rows, cols)                                                      \
    "<primitive block-name='" block "'><embeddable>true</embeddable>" inputs                       \
    "<outputpin name='" out "'><data-ctype>float</data-ctype><matrix-rows>" rows                   \
    "</matrix-rows><matrix-cols>" cols "</matrix-cols></outputpin></primitive>\n"
#define SHAPED(block, inputs, out, from)                                                           \
    SIZED(block, inputs, out, "{input:" from ":rows}", "{input:" from ":cols}")
#define SCALAR_OUT(block, inputs, out)                                                             \
    "<primitive block-name='" block "'><embeddable>true</embeddable>" inputs                       \
    "<outputpin name='" out "'><data-ctype>float</data-ctype><scalar>true</scalar></outputpin>"    \
    "</primitive>\n"
#define PRODUCER(block, out)                                                                       \
    "<primitive block-name='" block "'><embeddable>true</embeddable><producer>true</producer>"     \
    "<outputpin name='" out "'><data-ctype>float</data-ctype><matrix-rows>{property:value:rows}"   \
    "</matrix-rows><matrix-cols>{property:value:cols}</matrix-cols></outputpin></primitive>\n"
#define COND_VALUE(block)                                                                          \
    SIZED(block, GENERIC_IN("cond"), "value", "{property:value:rows}", "{property:value:cols}")
#define STATEFUL(block)                                                                            \
    "<primitive block-name='" block "'><embeddable>true</embeddable>"                              \
    "<state-from-input>data</state-from-input>" GENERIC_IN("data") OPTIONAL_IN("reset")            \
    "<outputpin name='data'><data-ctype>float"                                                     \
    "</data-ctype><matrix-rows>{input:data:rows}</matrix-rows><matrix-cols>{input:data:cols}"      \
    "</matrix-cols></outputpin></primitive>\n"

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
<primitive block-name="Split"><embeddable>true</embeddable>
  <update-function><name>split_update</name><inputpin name="in"/><outputpin name="a"/>
    <outputpin name="b"/><outputpin name="c"/><outputpin name="d"/></update-function>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="a"><data-ctype>float</data-ctype><optional-data>true</optional-data>
    <matrix-rows>1</matrix-rows><matrix-cols>1</matrix-cols></outputpin>
  <outputpin name="b"><data-ctype>float</data-ctype><optional-data>true</optional-data>
    <matrix-rows>1</matrix-rows><matrix-cols>1</matrix-cols></outputpin>
  <outputpin name="c"><data-ctype>float</data-ctype><optional-data>true</optional-data>
    <matrix-rows>1</matrix-rows><matrix-cols>1</matrix-cols></outputpin>
  <outputpin name="d"><data-ctype>float</data-ctype><optional-data>true</optional-data>
    <matrix-rows>1</matrix-rows><matrix-cols>1</matrix-cols></outputpin>
</primitive>
<primitive block-name="Binary"><embeddable>true</embeddable>
  <inputpin name="a"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <inputpin name="b"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:a}</data-ctype>
    <matrix-rows>{input:a:rows}</matrix-rows><matrix-cols>{input:a:cols}</matrix-cols></outputpin>
</primitive>
<primitive block-name="Unary"><embeddable>true</embeddable>
  <inputpin name="in"><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size></inputpin>
  <outputpin name="out"><data-ctype>{input:in}</data-ctype>
    <matrix-rows>{input:in:rows}</matrix-rows><matrix-cols>{input:in:cols}</matrix-cols></outputpin>
</primitive>
)" PRODUCER("Value", "data") PRODUCER("value", "data")
    COND_VALUE("ValueIfTrue") COND_VALUE("ValueIfExist")
    SHAPED("ForceValueIfEmpty", GENERIC_IN("data"), "data", "data")
    SCALAR_OUT("Exist", GENERIC_IN("data"), "value")
    SHAPED("If", GENERIC_IN("cond") GENERIC_IN("data"), "data", "data")
    SHAPED("Else", GENERIC_IN("!cond") GENERIC_IN("data"), "data", "data")
    SHAPED("Switch", GENERIC_IN("cond") GENERIC_IN("true") GENERIC_IN("false"), "data", "true")
    STATEFUL("Delay") STATEFUL("Reemit")
    SHAPED("Join", GENERIC_IN("data1") OPTIONAL_IN("data2") OPTIONAL_IN("data3"), "data", "data1")
    SCALAR_OUT("Size", GENERIC_IN("data"), "data") SCALAR_OUT("Rows", GENERIC_IN("data"), "data")
    SCALAR_OUT("Cols", GENERIC_IN("data"), "data")
    SIZED("RowSlice", GENERIC_IN("in"), "out", "{property:count}", "{input:in:cols}")
    SIZED("ColSlice", GENERIC_IN("in"), "out", "{input:in:rows}", "{property:count}")
    SIZED("HConcat", GENERIC_IN("data1") GENERIC_IN("data2"), "data", "{input:data1:rows}",
          "{input:data1:cols} + {input:data2:cols}")
    SIZED("VConcat", GENERIC_IN("data1") GENERIC_IN("data2"), "data",
          "{input:data1:rows} + {input:data2:rows}", "{input:data1:cols}")
    SHAPED("Identity", GENERIC_IN("data"), "data", "data")
    SIZED("Reshape", GENERIC_IN("data"), "data", "{property:Gain:rows}", "{property:Gain:cols}")
        R"(</primitives>)";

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
