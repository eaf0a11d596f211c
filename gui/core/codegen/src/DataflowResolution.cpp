/*
 * Works out the type and size of the data at the blocks' pins, checks that connected sizes fit,
 * and derives the states, C functions, symbols and file lists from the block metadata.
 * resolveDataDefinitions walks _dataflow.order, so the nodes have to be ordered first, and it
 * stores its results in each node's definitions. checkDataSizes and the states taken from an input
 * read those definitions and thus come later. defineUpdateFunctions has to run before
 * collectFiles, which takes the base name of C code blocks from its result. Results stay in
 * _dataflow and its nodes, and problems surface as Poco exceptions.
 */
#include "Bench/AST/DataResolution.h"
#include "Bench/AST/Dataflow.h"
#include "Bench/AST/DataflowBuilder.h"

#include "Bench/ElementMetadata.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterMetadata.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertyReading.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/CIdentifier.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace AST
{

using Primitive::Edge;
using Primitive::Node;

namespace
{

// The order of the arguments matters: what arrives comes first, what is wanted second. Callers
// compose text before the call, so it is built even when the sizes match.
void checkCompatible(const DataSize& actual, const DataSize& expected, const std::string& text)
{
    if (!DataSize::isCompatible(actual, expected))
        throw Poco::DataFormatException(text);
}

} // namespace

void DataflowBuilder::resolveDataDefinitions()
{
    for (Node* node : _dataflow.order)
    {
        // Inputs come before outputs because an output may take its type from an input pin of the
        // same node.
        for (RealInputPinElement* pin : node->element->getInputPins())
            resolveInputDefinition(pin, *node);
        for (RealOutputPinElement* pin : node->element->getOutputPins())
        {
            // Just Poco exceptions are held back, and just for an output without edges; the loop
            // then goes on with the next pin.
            try
            {
                resolveOutputDefinition(pin, *node);
            }
            catch (const Poco::Exception&)
            {
                // Nothing reads an output without edges: what was filled stays.
                if (node->hasOutputEdge(pin))
                    throw;
            }
        }
    }
}

void DataflowBuilder::resolveInputDefinition(RealInputPinElement* pin, Node& node)
{
    // An unattached input gets no definition, and one that already exists is kept, so a second
    // call does not overwrite it.
    const Edge* edge = node.findInputEdge(pin);
    if (!edge || node.findDataDefinition(pin))
        return;
    DataDefinition& definition = node.definitions[pin];
    const InputPinMetadata metadata(pin);
    const bool signal = metadata.isSignal();
    // A signal has a fixed boolean type and a size set to 0 by 0, whatever its source delivers.
    // Metadata that also gives it a C type contradicts this and is rejected below.
    if (signal)
        definition.type.word = BooleanWord;
    const QString cType = metadata.getDataType().getDataCType();
    if (!cType.isEmpty())
    {
        if (signal)
            throw Poco::ExistsException("Already exists a definition of data type for " +
                                        embDisplayName(pin));
        // A generic pin takes over the type of whatever feeds it, so the source needs its
        // definition by now. This is one reason why the nodes are visited in _dataflow.order.
        if (ElementMetadata::isGeneric(cType))
            definition.type = edge->getSourceDefinition().type;
        else
            resolveDataType(definition.type, metadata.getDataType(), true, cType.toStdString());
    }
    else if (!signal)
        throw Poco::NotFoundException("Missing data type definition of " + embDisplayName(pin));

    if (signal)
    {
        definition.size = DataSize();
        definition.size.set(0, 0);
        return;
    }
    // Uses the find variant because the size, unlike a generic type, can be worked out without the
    // source. If the source has no definition yet, no reference size is passed.
    const DataDefinition* source = edge->findSourceDefinition();
    resolveDataSize(definition.size, metadata.getDataSize(), node,
                    source ? &source->size : nullptr);
}

void DataflowBuilder::resolveOutputDefinition(RealOutputPinElement* pin, Node& node)
{
    if (node.findDataDefinition(pin))
        return;
    // Creating the entry first means that the part already filled remains when a later step
    // throws: if the size fails, the type is still there.
    DataDefinition& definition = node.definitions[pin];
    const OutputPinMetadata metadata(pin);
    const QStringList cTypes = metadata.getDataCTypes();
    if (cTypes.isEmpty())
        throw Poco::NotFoundException("Cannot find data type definition of " + embDisplayName(pin));
    for (int i = 0; i < cTypes.size(); ++i)
    {
        DataType type;
        // Each entry either names an input pin, whose type is copied, or is a C type in itself. A
        // named input must have a definition, which resolveInputDefinition gives only to attached
        // pins.
        const QString input = OutputPinMetadata::extractInputPinName(cTypes[i]);
        if (!input.isEmpty())
            type = node.getDataDefinition(node.element->getInputPin(input)).type;
        else
            resolveDataType(type, metadata.getDataType(), true, cTypes[i].toStdString());
        // The first type is taken as it is and later ones are merged into it. With three entries,
        // the second is merged with the first, then the third with that result.
        definition.type = i == 0 ? type : DataType::merge(definition.type, type);
    }
    resolveDataSize(definition.size, metadata.getDataSize(), node, nullptr);
}

// Edges in node order, not the edge set's, so that the failure reported
// never depends on addresses.
void DataflowBuilder::checkDataSizes() const
{
    // The checks run in a fixed sequence and the first mismatch ends them: flow inputs, edges
    // between nodes, the blocks' own conditions, then the output of the flow.
    for (const auto& input : _dataflow.inputs)
    {
        const DataSize& size = input->data.definition.size;
        const DataSize& expected = input->edge->getTargetDefinition().size;
        checkCompatible(size, expected,
                        "Incompatible data size of " + embDisplayName(input->edge->targetPin) +
                            " (expected size " + expected.toString() + ", got " + size.toString() +
                            " from " + input->dependency + ")");
    }
    for (const auto& node : _dataflow.nodes)
    {
        for (const Edge* edge : node->inputEdges)
        {
            // Edges without a source node start at a flow input, and the loop over the inputs has
            // dealt with those.
            if (!edge->sourceNode)
                continue;
            const DataSize& expected = edge->getTargetDefinition().size;
            const DataSize& got = edge->getSourceDefinition().size;
            checkCompatible(got, expected,
                            "Incompatible data size on " + embDisplayName(edge->targetPin) +
                                " (expected size " + expected.toString() + ", got " +
                                got.toString() + " from " + embDisplayName(edge->sourcePin) + ")");
        }
    }
    for (const auto& node : _dataflow.nodes)
    {
        const std::string condition =
            FilterMetadata(node->element).getDataSizeCondition().toStdString();
        // A block without a condition passes. Otherwise zero means failure, and since
        // evaluateExpression drops the fraction, a result of 0.5 counts as zero and fails too.
        if (condition.empty() || evaluateExpression(condition, *node) != 0)
            continue;
        std::string shown;
        // Blanks and tabs are left out of the message only, so "a > b" is shown as "a>b"; the
        // evaluation above used the full text.
        for (char c : condition)
        {
            if (c != ' ' && c != '\t')
                shown += c;
        }
        throw Poco::DataException("Incompatible data size on " + embDisplayName(node->element) +
                                  " (expected condition: " + shown + ")");
    }
    // The flow must have its output edge by now, as the pointer is used without a test.
    const Edge& output = *_dataflow.outputEdge;
    const DataSize& got = output.getSourceDefinition().size;
    checkCompatible(got, _dataflow.output.definition.size,
                    "Incompatible output data size of " + embDisplayName(_dataflow.group) +
                        " (expected size " + _dataflow.output.definition.size.toString() +
                        " from its Format '" + _dataflow.group->getFormatProperty() + "', got " +
                        got.toString() + " from " + embDisplayName(output.sourcePin) + ")");
}

void DataflowBuilder::defineStatesAndInits()
{
    for (const auto& owned : _dataflow.nodes)
    {
        Node& node = *owned;
        const FilterMetadata metadata(node.element);
        const QString fromInput = metadata.getString("state-from-input");
        // The branches exclude each other and their order sets the priority. A node whose metadata
        // gives a state from a property gets that state and no init function from here, even if it
        // also names a self class.
        if (const PropertyElement* property = metadata.getStateFromProperty())
        {
            node.state = std::make_unique<StateDefinition>();
            node.state->value = readPropertyMatrix(*property);
            node.state->definition.type.word = FloatWord;
            // The size follows from the value, so the value has to be read first: a property
            // holding a 2 by 3 matrix gives a state of 2 rows and 3 columns.
            node.state->definition.size.set(static_cast<int>(node.state->value.rows()),
                                            static_cast<int>(node.state->value.cols()));
            node.state->optional = metadata.isOptionalState();
        }
        else if (!fromInput.isEmpty())
        {
            // Built aside and handed over once complete, so that an exception while looking up the
            // input leaves node.state as it was. The state copies the type and size of the input,
            // gets no value here, and is optional whatever the metadata says.
            auto state = std::make_unique<StateDefinition>();
            state->definition = node.getDataDefinition(node.element->getInputPin(fromInput));
            state->optional = true;
            node.state = std::move(state);
        }
        else if (node.isCCode())
        {
            // An init function object that is already present is reused, which is why its
            // arguments are cleared below. For a node named mix the function is called mix_init.
            if (!node.initFunction)
                node.initFunction = std::make_unique<InitFunction>();
            node.initFunction->kind = InitFunction::Generated;
            node.initFunction->name = node.name + "_init";
            node.initFunction->arguments.clear();
        }
        else if (!metadata.getSelfClass().isEmpty())
            defineInitFunction(node);
    }
}

void DataflowBuilder::defineInitFunction(Node& node)
{
    const FilterMetadata metadata(node.element);
    if (!node.initFunction)
        node.initFunction = std::make_unique<InitFunction>();
    InitFunction& function = *node.initFunction;
    function.kind = InitFunction::SelfClass;
    function.selfClass = metadata.getSelfClass().toStdString();
    function.name = metadata.getInitFunction().toStdString();
    // A self class without the name of its init function cannot be called, so this stops before
    // the arguments are read.
    if (function.name.empty())
        throw Poco::NotFoundException("missing init-function definition of " +
                                      embDisplayName(node.element));
    for (const auto& entry : metadata.getInitFunctionArgs())
    {
        InitArgument argument;
        argument.name = entry.second.toStdString();
        // The kind of each entry decides what entry.second names: a property, a buffer or a
        // constant. Arguments are appended in metadata order.
        switch (entry.first)
        {
        case FilterMetadata::PropertyArg:
        {
            const PropertyElement& property = node.element->getProperty(entry.second);
            const PropertyMetadata propertyMetadata(&property);
            argument.value = readPropertyMatrix(property);
            // The dimensions of the property's value serve as the reference for its declared size:
            // a 1 by 4 value gives a reference of 1 row and 4 columns.
            DataSize reference;
            reference.set(static_cast<int>(argument.value.rows()),
                          static_cast<int>(argument.value.cols()));
            resolveDataSize(argument.size, propertyMetadata.getDataSize(), node, &reference);
            resolveDataType(argument.type, propertyMetadata.getDataType(), true, std::string());
            break;
        }
        case FilterMetadata::BufferArg:
        {
            const BufferMetadata buffer = metadata.getBuffer(entry.second);
            // A buffer has a size and a type but no value, so it is flagged to tell it from the
            // other arguments.
            argument.isBuffer = true;
            resolveDataSize(argument.size, buffer.getDataSize(), node, nullptr);
            resolveDataType(argument.type, buffer.getDataType(), false, std::string());
            break;
        }
        case FilterMetadata::ConstantArg:
        {
            const std::string text = metadata.getConstantValue(entry.second).toStdString();
            if (text.empty())
                throw Poco::NotFoundException("Missing value for constant parameter '" +
                                              argument.name + "'");
            // The constant may be an expression over the node's data. Its result is a whole number
            // in a 1 by 1 matrix, so a value of 2.7 is stored as 2.
            argument.value = CvxMatrixXd::Constant(1, 1, evaluateExpression(text, node));
            resolveDataType(argument.type, metadata.getConstantDataType(entry.second), false,
                            std::string());
            break;
        }
        default:
            throw Poco::DataFormatException("Wrong init-function definition of " +
                                            embDisplayName(node.element));
        }
        // The node's name is put in front so that equal argument names in different nodes stay
        // apart: argument k of node mix asks for the symbol mix_k.
        argument.symbol = makeSymbol(node.name + "_" + argument.name);
        function.arguments.push_back(argument);
    }
}

void DataflowBuilder::defineUpdateFunctions()
{
    for (const auto& owned : _dataflow.nodes)
    {
        Node& node = *owned;
        PinManagerElement* block = node.element;
        if (node.isCCode())
        {
            // A C code block does not take its signature from metadata: it has one function with
            // the fixed pins "input", which is required, and "output", which is optional.
            node.updateFunctions = std::make_unique<UpdateFunctionSet>();
            node.updateFunctions->baseName = node.name;
            UpdateFunction function;
            function.name = node.name + "_data_event";
            UpdateArgument input;
            input.input = block->getInputPin("input");
            input.unconnected = !node.findInputEdge(input.input);
            UpdateArgument output;
            output.output = block->getOutputPin("output");
            output.optional = true;
            output.unconnected = !node.hasOutputEdge(output.output);
            function.arguments = {input, output};
            function.someRequiredInputMissing = input.unconnected;
            function.hasRequiredInput = true;
            node.updateFunctions->functions.push_back(function);
            continue;
        }
        const FilterMetadata metadata(block);
        const QStringList names = metadata.getUpdateFunctions();
        // Without update functions in the metadata, this method leaves node.updateFunctions
        // untouched, so readers must allow for a node that has none.
        if (names.isEmpty())
            continue;
        node.updateFunctions = std::make_unique<UpdateFunctionSet>();
        for (int i = 0; i < names.size(); ++i)
        {
            UpdateFunction function;
            function.name = names[i].toStdString();
            // The position i links a function name to its argument list, so both must be listed in
            // the same order in the metadata.
            for (const auto& entry : metadata.getUpdateFunctionArgs(i))
            {
                UpdateArgument argument;
                if (entry.first == FilterMetadata::InputPinArg)
                {
                    argument.input = block->getInputPin(entry.second);
                    argument.optional = node.isOptional(argument.input);
                    argument.unconnected = !node.findInputEdge(argument.input);
                    // Both flags gather over the arguments, so a single unattached required input
                    // is enough to set the first. With one optional input unattached and one
                    // required input attached, someRequiredInputMissing stays false and
                    // hasRequiredInput becomes true.
                    function.someRequiredInputMissing |= !argument.optional && argument.unconnected;
                    function.hasRequiredInput |= !argument.optional;
                }
                else if (entry.first == FilterMetadata::OutputPinArg)
                {
                    argument.output = block->getOutputPin(entry.second);
                    argument.optional = node.isOptional(argument.output);
                    argument.unconnected = !node.hasOutputEdge(argument.output);
                }
                else
                    throw Poco::DataFormatException("Wrong update-function definition of '" +
                                                    function.name + "' from " +
                                                    embDisplayName(block));
                function.arguments.push_back(argument);
            }
            node.updateFunctions->functions.push_back(function);
        }
    }
}

void DataflowBuilder::nameInputs()
{
    // The name is first turned into a valid C variable name, then passed to makeSymbol like the
    // symbols of init arguments.
    for (const auto& input : _dataflow.inputs)
        input->symbol = makeSymbol(Util::toCVariableName(input->name));
}

void DataflowBuilder::collectFiles()
{
    // The file the writer writes, so that the path reported names it.
    _dataflow.includeFile = _dataflow.name + ".inc";
    for (const auto& node : _dataflow.nodes)
    {
        const FilterMetadata metadata(node->element);
        for (const QString& object : metadata.getObjectFiles())
            _dataflow.objects.push_back(object.toStdString());
        const std::string header = metadata.getHeaderFile().toStdString();
        if (!header.empty())
            _dataflow.headers.push_back(header);
        const std::string macro = metadata.getMacroDefinition().toStdString();
        if (!macro.empty())
        {
            // The macro's name ends at the first space or opening parenthesis: "LIMIT 10" gives
            // LIMIT and "SQR(x) ((x)*(x))" gives SQR. A text with neither character, or one that
            // starts with either, is refused.
            const std::string::size_type end = macro.find_first_of(" (");
            if (end == std::string::npos || end == 0)
                throw Poco::SyntaxException("syntax error from macro definition '" + macro + "'");
            const std::string name = macro.substr(0, end);
            const auto known = _dataflow.macros.find(name);
            // Several blocks may bring the same macro as long as the whole text is identical. A
            // different text under the same name is an error, because one definition would
            // silently replace the other.
            if (known != _dataflow.macros.end() && known->second != macro)
                throw Poco::ExistsException("already exist a definition of macro '" + name +
                                            "': " + macro);
            _dataflow.macros[name] = macro;
        }
        // Relies on defineUpdateFunctions having created updateFunctions for the C code blocks. A
        // base name of mix adds mix_wrap.c.
        if (node->isCCode())
            _dataflow.sources.push_back(node->updateFunctions->baseName + "_wrap.c");
    }
}

} // namespace AST
} // namespace Bench
