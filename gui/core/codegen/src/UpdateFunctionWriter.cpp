// The update function of each input and the code of its nodes.
#include "Bench/PrimitiveCodeWriter.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/FilterMetadata.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "NodeWriters.h"

#include "Util/CIdentifier.h"
#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

namespace Bench
{

using AST::Primitive::Edge;
using AST::Primitive::Node;

CVariable PrimitiveCodeWriter::resultVariable() const
{
    return CVariable(_model->outputEdge->getSourceDefinition(), "result", "result_ok", true);
}

void PrimitiveCodeWriter::writeUpdateFunction(Util::IndentOutputStream& out,
                                              const AST::DataInput& input) const
{
    const std::string name = updateFunctionName(*_model, input);
    const std::string stateType = Util::toCTypeName(name + "_state");
    writeAvailabilityStruct(out, input, stateType);
    out << std::endl
        << "// update function for input " << input.name << std::endl
        << "// compatible with: " << input.sensorType << std::endl
        << "// format: " << input.data.formatText << std::endl;

    FunctionContext function;
    function.result = resultVariable();
    function.self = CVariable(AST::DataType(), "self");
    function.input = &input;
    const CVariable data(input.edge->getTargetDefinition(), "data", std::string());
    out << "int " << name << "(" << stateTypeName(*_model) << " *self, ";
    writeDeclarator(out, {data, Const | ArrayPointer}) << ", ";
    writeDeclarator(out, {function.result, ParameterPointer}) << ", ";
    writeDeclarator(out, {function.result, Availability | ParameterPointer}) << ")" << std::endl;

    Util::IndentBlock body(out, true);
    const AST::DataType counter = AST::DataType::ofWord(AST::EnumWord);
    writeDeclaration(out, {CVariable(counter, "i")});
    writeDeclaration(out, {CVariable(counter, "j")});
    out << std::endl << "// data state of pins" << std::endl;
    for (const Node* node : input.nodes)
    {
        for (const Edge* edge : node->inputEdges)
        {
            const CVariable variable = edgeVariable(*edge);
            if (!variable.isSignal())
                writeDeclaration(out, {variable});
        }
    }
    out << stateType << " has;" << std::endl << std::endl;

    out << "// initialize" << std::endl
        << "*" << function.result.availability << " = 0;" << std::endl
        << "memset(&has, 0, sizeof(has));" << std::endl;
    const CVariable target = function.inputVariable();
    writeCopy(out, {target, data});
    writeAvailabilityAssignment(out, {target, true});
    out << std::endl;

    for (const Node* node : input.nodes)
    {
        out << "// compute ";
        writeObjectText(out, EmbShortDisplayName(node->element)) << std::endl;
        for (const auto* edges : {&node->inputEdges, &node->outputEdges})
        {
            for (const Edge* edge : *edges)
            {
                out << "//    ";
                writeEdgeDescription(out, *node, *edge) << std::endl;
            }
        }
        writeNodeUpdate(out, NodeContext(&function, node));
        out << std::endl;
    }

    out << std::endl << "//-- manage feedbacks" << std::endl;
    for (const Node* node : input.nodes)
    {
        if (!node->feedback)
            continue;
        const NodeContext context(&function, node);
        const CVariable in = context.requiredInput("data");
        const CVariable state = context.stateVariable();
        Util::IfBlock stored(out, toText(CAvailabilityExpression{in}), true);
        writeCopy(out, {state, in});
        writeAvailabilityAssignment(out, {state, true});
    }
    out << std::endl << "return 0;" << std::endl;
}

void PrimitiveCodeWriter::writeNodeUpdate(Util::IndentOutputStream& out,
                                          const NodeContext& context) const
{
    const Node& node = *context.node;
    if (node.updateFunctions)
    {
        for (const AST::UpdateFunction& function : node.updateFunctions->functions)
        {
            if (function.someRequiredInputMissing)
                continue;
            if (!function.hasRequiredInput)
            {
                Util::IndentBlock block(out, true);
                writeFunctionCall(out, function, context);
                continue;
            }
            std::string condition;
            for (const AST::UpdateArgument& argument : function.arguments)
            {
                if (!argument.input || argument.optional || argument.unconnected)
                    continue;
                if (!condition.empty())
                    condition += " && ";
                condition +=
                    toText(CAvailabilityExpression{context.sourceVariable(argument.input)});
            }
            Util::IfBlock block(out, condition, true);
            writeFunctionCall(out, function, context);
        }
        return;
    }
    const FilterMetadata metadata(node.element);
    const FilterMetadata::BinaryWiseOperation wise = metadata.getBinaryWiseOp();
    if (wise == FilterMetadata::CoeffWiseOp)
        writeElementWiseOperation(out, context);
    else if (wise != FilterMetadata::NoWiseOp)
        writeReduction(out, context, wise);
    else if (metadata.isUnaryWiseOp())
        writeUnaryOperation(out, context);
    else if (metadata.isStaticBlock())
        writeStaticBlock(out, context);
    else
        writeNamedPrimitive(out, context);
}

} // namespace Bench
