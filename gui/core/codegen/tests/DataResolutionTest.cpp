// Data types and sizes read from the code-generation metadata of a running
// block inside a custom sensor flow, and the size expressions over its
// properties and resolved inputs.
#include "Bench/AST/DataResolution.h"
#include "Bench/AST/DataNode.h"

#include "Bench/ElementMetadata.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/ObjectToString.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/CodegenProject.h"
#include "Bench/Testing/DataDescription.h"
#include "Bench/Testing/Failure.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Bench
{
namespace AST
{
namespace
{

using Testing::CodegenProject;
using Testing::describe;
using Testing::failureOf;

// Each buffer of the block is one case of metadata.
const char* const Primitives = R"(<primitives><primitive block-name="Through">
<buffer name="enum"><data-ctype>uint8</data-ctype><enum name="Mode"/><boolean>true</boolean>
  <fixed-point precision="16"/></buffer>
<buffer name="namedEnum"><data-ctype>mode_t</data-ctype><enum name="Mode"/></buffer>
<buffer name="flag"><data-ctype>uint8</data-ctype><boolean>1</boolean></buffer>
<buffer name="q0"><data-ctype>int32</data-ctype><fixed-point precision="0"/></buffer>
<buffer name="q16"><data-ctype>int32</data-ctype><fixed-point precision="16"/></buffer>
<buffer name="q31"><data-ctype>int32</data-ctype><fixed-point precision="31"/></buffer>
<buffer name="q32"><data-ctype>int32</data-ctype><fixed-point precision="32"/></buffer>
<buffer name="flagQ8"><data-ctype>int16</data-ctype><boolean>true</boolean>
  <fixed-point precision="8"/></buffer>
<buffer name="int8"><data-ctype>int8_t</data-ctype></buffer>
<buffer name="double"><data-ctype>double</data-ctype></buffer>

<buffer name="scalar"><scalar>true</scalar></buffer>
<buffer name="vector3"><vector-size>3</vector-size></buffer>
<buffer name="vectorExpression"><vector-size>{property:N} + 1</vector-size></buffer>
<buffer name="vectorFraction"><vector-size>3.7</vector-size></buffer>
<buffer name="vectorZero"><vector-size>0</vector-size></buffer>
<buffer name="vectorGeneric"><vector-size>{generic}</vector-size></buffer>
<buffer name="genericRows"><matrix-rows>{generic}</matrix-rows><matrix-cols>3</matrix-cols></buffer>
<buffer name="matrix"><matrix-rows>2</matrix-rows><matrix-cols>{property:Gain:cols}</matrix-cols></buffer>
<buffer name="rowsOnly"><matrix-rows>2</matrix-rows></buffer>
<buffer name="badRows"><matrix-rows>-1</matrix-rows></buffer>
<buffer name="whole"><data-size>{generic}</data-size></buffer>
<buffer name="twice"><scalar>true</scalar><vector-size>3</vector-size></buffer>
<buffer name="none"><data-ctype>float</data-ctype></buffer>
</primitive></primitives>)";

const char* const Help = "<help><filter name='Through'><brief>Passes values on</brief>"
                         "<embeddable>true</embeddable></filter></help>";

// The block and the definitions resolved so far.
class TestNode : public DataNode
{
public:
    explicit TestNode(FilterElement* block) : _block(block) {}

    PinManagerElement* getBlock() const override { return _block; }
    const DataDefinition& getDataDefinition(const ElementBase* pin) const override
    {
        const auto found = definitions.find(pin);
        if (found == definitions.end())
            throw Poco::NotFoundException("Unknown data definition of " + embDisplayName(pin));
        return found->second;
    }

    std::map<const ElementBase*, DataDefinition> definitions;

private:
    FilterElement* _block;
};

class DataResolutionTest : public ::testing::Test
{
protected:
    DataResolutionTest() { _project.start(); }

    BufferMetadata buffer(const char* name) const { return BufferMetadata(_block, name); }

    CodegenProject _project{"DataResolutionTest", Help, Primitives};
    EmbeddableGroupElement* _fusion = _project.flow()->createEmbeddableGroup("Fusion");
    FilterElement* _block = _project.add(_fusion, "Gain", "Through");
    TestNode _node{_block};
};

TEST_F(DataResolutionTest, TypesFromMetadata)
{
    const struct
    {
        const char* buffer;
        bool allowEnum;
        const char* explicitText;
        const char* expected; // word and name, or the failure
    } cases[] = {
        // An enumeration ignores the boolean and fixed-point keys.
        {"enum", true, "", "0x4a uint8"},
        {"namedEnum", true, "", "0x4a mode_t"},
        {"namedEnum", true, "level_t", "0x4a level_t"},
        // Not allowed: the keys apply; boolean, then fixed-point, wins.
        {"enum", false, "", "0x101b"},
        {"flagQ8", false, "", "0x823"},
        {"flag", false, "", "0x19"},
        {"q0", false, "", "0x43"},
        {"q16", false, "", "0x1043"},
        {"q31", false, "", "0x1f43"},
        {"q32", false, "", "Out of range: Fixed-point precision out of range (maximum is 31)"},
        {"int8", false, "", "0x12"},
        {"int8", true, "uint16", "0x2a"},
        {"double", false, "", "Bad data format: Unsupported data type 'double'"},
    };
    for (const auto& c : cases)
    {
        DataType type;
        std::string result;
        try
        {
            resolveDataType(type, buffer(c.buffer).getDataType(), c.allowEnum, c.explicitText);
            result = describe(type);
        }
        catch (const Poco::Exception& e)
        {
            result = e.displayText();
        }
        EXPECT_EQ(result, c.expected) << c.buffer << " " << c.explicitText;
    }
}

TEST_F(DataResolutionTest, SizesFromMetadata)
{
    DataSize fourByThree;
    fourByThree.set(4, 3);
    fourByThree.genericCols = true;
    const std::string about = "block 'Fusion.Gain'";
    const struct
    {
        const char* buffer;
        const DataSize* reference;
        std::string expected; // the size and its generic flags, or the failure
    } cases[] = {
        {"scalar", nullptr, "Scalar 1x1"},
        {"vector3", nullptr, "Vector 1x3"},
        {"vectorExpression", nullptr, "Vector 1x4"},
        {"vectorFraction", nullptr, "Vector 1x3"},
        {"vectorZero", nullptr, "Out of range: Invalid size range '0' about " + about},
        {"vectorGeneric", &fourByThree, "Vector 1x12 v"},
        {"vectorGeneric", nullptr,
         "Illegal state: Unsupported generic size in data size definition of " + about},
        {"genericRows", &fourByThree, "Matrix 4x3 r"},
        {"genericRows", nullptr,
         "Illegal state: Unsupported generic size in data size definition of " + about},
        {"matrix", nullptr, "Matrix 2x3"},
        {"rowsOnly", &fourByThree, "Not found: Missing data size definition of " + about},
        {"badRows", nullptr, "Out of range: Invalid size range '-1' about " + about},
        {"whole", &fourByThree, "Matrix 4x3 v c"},
        {"whole", nullptr,
         "Illegal state: Unsupported generic size in data size definition of " + about},
        {"twice", nullptr, "Exists: Already exists a definition of data size for " + about},
        {"none", nullptr, "Not found: Missing data size definition of " + about},
    };
    for (const auto& c : cases)
    {
        DataSize size;
        std::string result;
        try
        {
            resolveDataSize(size, buffer(c.buffer).getDataSize(), _node, c.reference);
            result = describe(size);
        }
        catch (const Poco::Exception& e)
        {
            result = e.displayText();
        }
        EXPECT_EQ(result, c.expected) << c.buffer;
    }

    // Messages about a pin's own metadata name the pin.
    DataSize size;
    EXPECT_EQ(failureOf<Poco::NotFoundException>(
                  [&] {
                      resolveDataSize(size, PinMetadata(_block->getInputPin("in")).getDataSize(),
                                      _node, nullptr);
                  }),
              "Missing data size definition of input pin 'Fusion.Gain.in'");
}

TEST_F(DataResolutionTest, ExpressionParameters)
{
    const std::string about = "While evaluating expression '";
    const std::string block = "' about block 'Fusion.Gain': ";
    const struct
    {
        std::string text;
        std::string expected; // the value, or the failure
    } unresolved[] = {
        {"{property:N}", "3"},
        {"{property:Rate} * 2", "5"},
        {"{property:Gain:size}", "6"},
        {"{property:Gain:rows}", "2"},
        {"{property:Gain:cols}", "3"},
        {"{property:N} - 3.5", "0"}, // truncated toward zero: -0.5 gives 0
        {"-2.9", "-2"},
        {"{input:in:size}", about + "{input:in:size}" + block +
                                "Not found: Unknown data definition of input pin 'Fusion.Gain.in'"},
        {"{input:missing:rows}", about + "{input:missing:rows}" + block +
                                     "Not found: The input pin 'missing' doesn't exist"},
        {"{foo}", about + "{foo}" + block + "Syntax error: Invalid syntax about parameter 'foo'"},
        {"{property}",
         about + "{property}" + block + "Syntax error: Invalid syntax about parameter 'property'"},
        {"{input:in}",
         about + "{input:in}" + block + "Syntax error: Invalid syntax about parameter 'input:in'"},
        {"{output:out:size}", about + "{output:out:size}" + block +
                                  "Syntax error: Invalid syntax about parameter 'output:out:size'"},
        {"{property:Gain:depth}",
         about + "{property:Gain:depth}" + block +
             "Syntax error: Invalid syntax about parameter 'property:Gain:depth'"},
        {"{property:Label}", about + "{property:Label}" + block +
                                 "Illegal state: Cannot convert property 'Label' as number"},
        {"{property:Nope}",
         about + "{property:Nope}" + block + "Not found: Property 'Nope' doesn't exist"},
        {"3 +", about + "3 +" + block + "Syntax error: Cannot parse expression '3 +'"},
        {"1 / 0", about + "1 / 0" + block + "Logic exception: Division by zero"},
        {"1e10", about + "1e10" + block + "Out of range: Value out of integer range"},
    };
    const auto evaluate = [this](const std::string& text)
    {
        try
        {
            return std::to_string(evaluateExpression(text, _node));
        }
        catch (const Poco::SyntaxException& e)
        {
            return e.message();
        }
    };
    for (const auto& c : unresolved)
        EXPECT_EQ(evaluate(c.text), c.expected) << c.text;

    // Once the input's definition is resolved its size is known.
    _node.definitions[_block->getInputPin("in")].size.set(4, 3);
    const std::pair<const char*, const char*> resolved[] = {
        {"{input:in:size}", "12"},
        {"{input:in:rows}", "4"},
        {"{input:in:cols} * {property:N}", "9"}};
    for (const auto& c : resolved)
        EXPECT_EQ(evaluate(c.first), c.second) << c.first;

    // A disabled block has no property values to read.
    _block->disable();
    EXPECT_EQ(evaluate("{property:N}"),
              about + "{property:N}" + block +
                  "Illegal state: Cannot retrieve property 'N'from disabled block 'Gain'");
}

} // namespace
} // namespace AST
} // namespace Bench
