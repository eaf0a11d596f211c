/*
 * Sets up a project whose block descriptions are assembled from text, and a custom sensor flow in
 * it for a test to fill. The constructor joins the fixed descriptions, the generated ones and the
 * test's help. A test then adds blocks, links them, exports border pins through input and output,
 * and calls build last, since that starts the flow and runs the builder on what is there. The
 * results stay in the public dataflow and builder for the test to look at.
 */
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

// The text ends without its closing tag, because the constructor appends the named primitives and
// then closes the document. Stateful derives two things from its property N: with N = 4 the
// history buffer has a vector-size of 4 and the constant size is 4 * 2.5 = 10. Feedback must name
// loop as its feedback-input, as that is what tells the closing link of a loop from an ordinary
// input. Split's outputs are 1 x 1 here; a test that needs other shapes gives them in its help.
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
)";

// The named primitives: float data shaped like an input, a property or a
// size expression.
std::string input(const std::string& pin, bool optional = false)
{
    // Type and size are left generic, so the pin takes whatever is linked to it. The attributes
    // use single quotes to stay readable inside C++ strings; XML accepts both kinds.
    return "<inputpin name='" + pin +
           "'><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>" +
           (optional ? "<optional-data>true</optional-data>" : "") + "</inputpin>";
}

// The inner text goes in unescaped and must be well-formed XML, since one broken entry would spoil
// the whole document.
std::string primitive(const std::string& block, const std::string& inner)
{
    return "<primitive block-name='" + block + "'><embeddable>true</embeddable>" + inner +
           "</primitive>\n";
}

// Rows and cols are expressions for the code generator, not numbers, so they may name a pin or a
// property or add two sizes. The inputs text is copied in front of the output pin as it stands,
// which lets callers pass other elements there too, such as the producer flag.
std::string sized(const std::string& block, const std::string& inputs, const std::string& out,
                  const std::string& rows, const std::string& cols)
{
    return primitive(block, inputs + "<outputpin name='" + out +
                                "'><data-ctype>float</data-ctype><matrix-rows>" + rows +
                                "</matrix-rows><matrix-cols>" + cols +
                                "</matrix-cols></outputpin>");
}

// Shaped like the input from.
std::string shaped(const std::string& block, const std::string& inputs, const std::string& out,
                   const std::string& from)
{
    // With from = "data" the output gets the rows "{input:data:rows}" and the cols
    // "{input:data:cols}", so from has to be the name of one of the block's input pins.
    return sized(block, inputs, out, "{input:" + from + ":rows}", "{input:" + from + ":cols}");
}

// Uses the scalar flag in place of rows and cols, for results that are a single float whatever the
// shape of the input.
std::string scalar(const std::string& block, const std::string& inputs, const std::string& out)
{
    return primitive(block,
                     inputs + "<outputpin name='" + out +
                         "'><data-ctype>float</data-ctype><scalar>true</scalar></outputpin>");
}

// Builds one description for each named primitive; blocks of the same form share a loop. Pin names
// must match those of the test plug-in's or the help's blocks, as links and size expressions refer
// to them.
std::string namedPrimitives()
{
    // The brace is left open on purpose: adding "rows}" or "cols}" completes it, as in
    // "{property:value:rows}".
    const std::string value = "{property:value:";
    std::string text;
    for (const char* block : {"Value", "value"})
        text += sized(block, "<producer>true</producer>", "data", value + "rows}", value + "cols}");
    for (const char* block : {"ValueIfTrue", "ValueIfExist"})
        text += sized(block, input("cond"), "value", value + "rows}", value + "cols}");
    // The state takes its type and shape from the data pin, and reset is optional, so it need not
    // carry data in each call.
    for (const char* block : {"Delay", "Reemit"})
        text += shaped(block,
                       "<state-from-input>data</state-from-input>" + input("data") +
                           input("reset", true),
                       "data", "data");
    for (const char* block : {"Size", "Rows", "Cols"})
        text += scalar(block, input("data"), "data");
    // Where inputs could differ in shape, one of them decides: Switch follows its "true" pin and
    // Join follows data1, the only Join input that is not optional. A RowSlice with count 2 on a 4
    // x 3 input gives 2 x 3. HConcat of 2 x 3 and 2 x 2 gives 2 x 5, adding columns and taking the
    // rows of data1; VConcat of 2 x 3 and 1 x 3 gives 3 x 3 the other way round. Reshape ignores
    // the shape of its data and takes that of the property Gain.
    return text + shaped("ForceValueIfEmpty", input("data"), "data", "data") +
           scalar("Exist", input("data"), "value") +
           shaped("If", input("cond") + input("data"), "data", "data") +
           shaped("Else", input("!cond") + input("data"), "data", "data") +
           shaped("Switch", input("cond") + input("true") + input("false"), "data", "true") +
           shaped("Join", input("data1") + input("data2", true) + input("data3", true), "data",
                  "data1") +
           sized("RowSlice", input("in"), "out", "{property:count}", "{input:in:cols}") +
           sized("ColSlice", input("in"), "out", "{input:in:rows}", "{property:count}") +
           sized("HConcat", input("data1") + input("data2"), "data", "{input:data1:rows}",
                 "{input:data1:cols} + {input:data2:cols}") +
           sized("VConcat", input("data1") + input("data2"), "data",
                 "{input:data1:rows} + {input:data2:rows}", "{input:data1:cols}") +
           shaped("Identity", input("data"), "data", "data") +
           sized("Reshape", input("data"), "data", "{property:Gain:rows}", "{property:Gain:cols}");
}

} // namespace

// The help argument holds only the filter entries, since the root element is added here. The
// member order in the class matters: fusion is created from project's flow, so project has to be
// declared, and thus built, first.
CodegenFlow::CodegenFlow(const QString& help)
    : project("CodegenFlow", "<help>" + help + "</help>",
              Primitives + QString::fromStdString(namedPrimitives()) + "</primitives>"),
      fusion(project.flow()->createEmbeddableGroup("Fusion"))
{
    // The same format text as the sensor-format of the Sensor description above.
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
    // Pins are looked up by name, and the names differ between blocks: Through has "in" and "out",
    // CCode has "input" and "output".
    CodegenProject::link(from->getOutputPin(out), to->getInputPin(in));
}

FilterElement* CodegenFlow::sensor()
{
    // The sensor is made once and then reused, so all inputs fed by it receive the same events,
    // and a flow whose inputs are all linked by hand has no sensor at all.
    if (!_sensor)
        _sensor = addOutside("Acc", "Sensor");
    return _sensor;
}

InputPinElement* CodegenFlow::input(const QString& name, FilterElement* to, const char* in,
                                    bool fromSensor)
{
    // The sensor is linked to the new border pin, not to the block's own pin, so its data enters
    // Fusion through the border. With fromSensor false the returned pin has no source until the
    // test links one.
    InputPinElement* pin = CodegenProject::exportInput(fusion, name, to->getInputPin(in));
    if (fromSensor)
        CodegenProject::link(sensor()->getOutputPin("data"), pin);
    return pin;
}

void CodegenFlow::output(FilterElement* from, const char* out)
{
    // The default pin name "out" does not fit each block: one like Delay, whose output is "data",
    // needs its name given.
    CodegenProject::exportOutput(fusion, from->getOutputPin(out));
}

// Call it after all blocks and links are in place. A further call makes a new builder but hands it
// the same dataflow.
std::string CodegenFlow::build(const std::set<std::string>& symbols)
{
    // The flow must run before the builder does, as the builder works on a running flow.
    project.start();
    builder = std::make_unique<AST::DataflowBuilder>(dataflow, symbols);
    try
    {
        builder->build(fusion);
    }
    catch (const Poco::Exception& e)
    {
        // Only Poco exceptions become text for the test to compare; others pass through to the
        // test. The builder member stays set after a failure.
        return e.message();
    }
    return std::string();
}

} // namespace Testing
} // namespace Bench
