/*
 * Builds the dataflow of a custom sensor from the blocks in its group: it creates named nodes,
 * connects them, attaches the output and the inputs, then runs checks and resolves definitions in
 * a fixed order. Each step relies on what earlier ones stored in the shared Dataflow. The names
 * given out are collected in one symbol set, so generated identifiers do not clash with each
 * other, with C keywords or with names supplied by the caller. Problems in the user's diagram are
 * thrown as exceptions whose text names the element.
 */
#include "Bench/AST/DataflowBuilder.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/ObjectToString.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/CIdentifier.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{
namespace AST
{

using Primitive::Node;

namespace
{

// C's keywords and the names the generated code declares itself: a block
// named like one of them must not become a member or a variable of that name.
const char* const TakenNames[] = {
    "auto",     "break",      "case",       "char",          "const",    "continue", "default",
    "do",       "double",     "else",       "enum",          "extern",   "float",    "for",
    "goto",     "if",         "inline",     "int",           "long",     "register", "restrict",
    "return",   "short",      "signed",     "sizeof",        "static",   "struct",   "switch",
    "typedef",  "union",      "unsigned",   "void",          "volatile", "while",    "_Bool",
    "_Complex", "_Imaginary", "self",       "has",           "i",        "j",        "r",
    "result",   "result_ok",  "out_result", "out_result_ok", "in_data",  "notify",   "init",
};

std::string variableName(const QString& name)
{
    return Util::toCVariableName(name.toStdString());
}

// Blocks first, then each nested group's blocks and groups in turn.
void collectBlocks(const FilterGroupElementBase* container, std::vector<FilterElement*>& blocks)
{
    for (FilterElement* block : container->getFilters())
        blocks.push_back(block);
    for (const FilterGroupElement* group : container->getGroups())
        collectBlocks(group, blocks);
}

// What to put in a custom sensor flow whose output nothing feeds.
std::string missingOutputHint(const EmbeddableGroupElement& group,
                              const ExportOutputPinElement& output)
{
    const std::string link = "link the block that gives the result to its output '" +
                             output.getElementName().toStdString() + "'";
    std::vector<FilterElement*> blocks;
    collectBlocks(&group, blocks);
    // With blocks present, only the link to the output can be missing, so the longer advice is
    // left out.
    if (!blocks.empty())
        return ": " + link;
    std::string inputs;
    // Gives text such as " 'a', 'b'", or stays empty when the group has no input pin.
    for (const ExportInputPinElement* input : group.getInputPins())
        inputs += (inputs.empty() ? " '" : ", '") + input->getElementName().toStdString() + "'";
    return ": it holds no block. Put embeddable blocks in it (their help says which run "
           "embedded), feed them from its input" +
           (inputs.empty() ? std::string(" (drag an 'Export input pin' from the Pool)") : inputs) +
           " and " + link;
}

} // namespace

DataflowBuilder::DataflowBuilder(Dataflow& dataflow, const std::set<std::string>& symbols)
    : _dataflow(dataflow), _symbols(symbols)
{
    // Must come before the first makeSymbol call, so that no element gets one of these names.
    _symbols.insert(std::begin(TakenNames), std::end(TakenNames));
    for (const char* reserved : {"available", "data", "size"})
        makeSymbol(reserved);
}

// Returns a C identifier not used before and records it. If "gain" is taken, the next ones become
// "gain_0" and "gain_1". Calling it twice with the same name gives two different symbols, so
// callers must keep the result.
std::string DataflowBuilder::makeSymbol(const std::string& name)
{
    const std::string base = Util::toCIdentifier(name);
    std::string candidate = base;
    for (int n = 0; _symbols.count(candidate) != 0; ++n)
        candidate = base + "_" + std::to_string(n);
    _symbols.insert(candidate);
    return candidate;
}

void DataflowBuilder::build(EmbeddableGroupElement* group)
{
    nameDataflow(group);
    // All nodes must exist before connectNodes, because an edge is made only when both of its ends
    // have one.
    collectNodes();
    connectNodes();
    attachOutput();
    attachInputs();
    checkLoops();
    checkRequiredData();
    checkFeedbacks();
    removeUnusedNodes();
    checkEmbeddable();
    orderNodes();
    // Each input receives the complete order, so this has to follow orderNodes and the removal of
    // nodes.
    for (const auto& input : _dataflow.inputs)
        input->nodes = _dataflow.order;

    resolveDataDefinitions();
    checkDataSizes();
    defineStatesAndInits();
    defineUpdateFunctions();
    nameInputs();
    collectFiles();
}

void DataflowBuilder::nameDataflow(EmbeddableGroupElement* group)
{
    // Later steps read the group from the dataflow. The flow's own name is also taken before those
    // of the blocks, so a block of the same name is the one that gets a suffix.
    _dataflow.group = group;
    _dataflow.name = makeSymbol(variableName(group->getElementName()));
}

void DataflowBuilder::collectNodes()
{
    std::vector<FilterElement*> blocks;
    collectBlocks(_dataflow.group, blocks);
    // Sorting by path makes node indexes and name suffixes depend on the paths and not on the
    // order in which the groups list their blocks.
    std::vector<std::pair<QString, FilterElement*>> sorted;
    for (FilterElement* block : blocks)
        sorted.emplace_back(EmbShortPath(block).toString(), block);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& entry : sorted)
    {
        FilterElement* block = entry.second;
        Node* node = _dataflow.createNode(block);
        node->name = makeSymbol(variableName(entry.first));
        // Set here because connect copies it into each edge.
        node->feedback = FilterMetadata(block).isFeedback();
        for (RealInputPinElement* pin : block->getInputPins())
        {
            // Optional pins are recorded for all nodes now, since connectNodes asks the source
            // node about its pin.
            if (InputPinMetadata(pin).isOptional())
                node->optionalPins.insert(pin);
            // Built on the node's name, which is already unique. This symbol later names the
            // variable that carries the data into the pin.
            node->symbols[pin] =
                makeSymbol("in_" + node->name + "_" + variableName(pin->getElementName()));
        }
        for (RealOutputPinElement* pin : block->getOutputPins())
        {
            if (OutputPinMetadata(pin).isOptional())
                node->optionalPins.insert(pin);
            node->symbols[pin] =
                makeSymbol("out_" + node->name + "_" + variableName(pin->getElementName()));
        }
    }
}

void DataflowBuilder::connectNodes()
{
    for (const auto& node : _dataflow.nodes)
    {
        for (RealInputPinElement* pin : node->element->getInputPins())
        {
            RealOutputPinElement* source = pin->findRealAttachedPin();
            // An unattached pin simply gets no edge at this stage.
            if (!source)
                continue;
            const Node* sourceNode = _dataflow.findNode(source->tryGetParent());
            // A source outside the group has no node and is skipped. The edge takes over whether
            // the source pin is optional.
            if (sourceNode)
                _dataflow.connect(source, pin, sourceNode->isOptional(source));
        }
    }
}

void DataflowBuilder::attachOutput()
{
    EmbeddableGroupElement* group = _dataflow.group;
    if (group->getOutputPins().isEmpty())
        throw Poco::NotFoundException(std::string("Cannot found the output data of ") + group);
    // Only the first output pin is used as the result of the flow.
    ExportOutputPinElement* exported = group->getOutputPins().first();
    RealOutputPinElement* pin = exported->getRealPin();
    // The exported pin exists but nothing inside the group is linked to it, so the message
    // explains how to do that.
    if (!pin)
        throw Poco::IllegalStateException(std::string("Missing data-flow for output data of ") +
                                          group + missingOutputHint(*group, *exported));
    _dataflow.attachOutput(pin);
    // The output's type, size and items come from the format property of the group, not from the
    // block that feeds it.
    parseDataFormat(_dataflow.output, group->getFormatProperty());
}

void DataflowBuilder::attachInputs()
{
    EmbeddableGroupElement* group = _dataflow.group;
    for (ExportInputPinElement* exported : group->getInputPins())
    {
        RealInputPinElement* pin = exported->getRealPin();
        // An exported input that leads to no block inside the group is refused rather than
        // ignored.
        if (!pin)
            throw Poco::IllegalStateException("Missing data-flow for " + embDisplayName(exported));
        FilterElement* sensor = group->findSensorDependency(exported);
        // Another custom sensor is looked for only when no ordinary sensor feeds the pin, so at
        // most one of the two is set.
        EmbeddableGroupElement* custom =
            sensor ? nullptr : group->findEmbeddableGroupDependency(exported);
        ElementBase* dependency = sensor ? static_cast<ElementBase*>(sensor) : custom;
        if (!dependency)
        {
            // Separates a pin attached to the wrong sort of element from one that is not attached
            // at all, so the user knows what to correct.
            if (exported->findRealAttachedPin())
                throw Poco::IllegalStateException(
                    std::string() + exported +
                    " is not attached to a compatible element (should be a sensor or another " +
                    ElementHelpers::itypeToString(ElementType::EmbeddableGroup) + ")");
            throw Poco::IllegalStateException(std::string() + exported + " is not attached");
        }
        // The same source may feed only one input of the flow; a second pin attached to it is
        // refused.
        for (const auto& earlier : _dataflow.inputs)
        {
            if (earlier->dependency == dependency)
                throw Poco::ExistsException(std::string() + group + " already attached to " +
                                            dependency);
        }

        DataInput* input = _dataflow.createInput(pin);
        input->dependency = dependency;
        input->name = exported->getElementName().toStdString();
        if (sensor)
        {
            // A sensor describes its event format and padding in its metadata.
            const FilterMetadata metadata(sensor);
            input->sensorType = metadata.getSensorType().toStdString();
            input->padding = metadata.getSensorEventPadding();
            parseDataFormat(input->data, metadata.getSensorFormat().toStdString());
        }
        else
        {
            // A custom sensor has no such metadata: its type is made from its id, so 3 gives
            // "custom3", and its data has the format that group declares for its output.
            input->sensorType = "custom" + std::to_string(custom->getSensorIdProperty());
            parseDataFormat(input->data, custom->getFormatProperty());
        }
    }
    checkSelfAttachment();
}

// Follows the first input of each flow that another custom sensor flow feeds.
void DataflowBuilder::checkSelfAttachment() const
{
    std::set<const EmbeddableGroupElement*> visited;
    for (EmbeddableGroupElement* group = _dataflow.group; group;)
    {
        // Meeting a group twice means the chain loops: A fed by B fed by A visits A, then B, and
        // throws on the second A. The check also ends the walk when the loop does not include the
        // starting group, which is still the one named in the message.
        if (!visited.insert(group).second)
            throw Poco::IllegalStateException(std::string() + _dataflow.group +
                                              " cannot be attached to it-self");
        EmbeddableGroupElement* next = nullptr;
        for (ExportInputPinElement* pin : group->getInputPins())
        {
            next = group->findEmbeddableGroupDependency(pin);
            if (next)
                break;
        }
        // Stays null when no input comes from a custom sensor, which ends the loop.
        group = next;
    }
}

} // namespace AST
} // namespace Bench
