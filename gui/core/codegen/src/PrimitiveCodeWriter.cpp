/*
 * Writes the central parts of the generated C code: the state struct, its init function, the
 * availability flags and the calls to update functions. All of them take variable names from
 * NodeContext or shared helpers, so a member declared in the struct is addressed the same way by
 * the code that initialises and passes it. Nodes are walked in model order, and the generated init
 * function has to run before state is used.
 */
#include "Bench/PrimitiveCodeWriter.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/CIdentifier.h"
#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

#include <memory>
#include <vector>

namespace Bench
{

using AST::Primitive::Node;

std::string stateTypeName(const AST::Dataflow& model)
{
    return Util::toCTypeName(model.name);
}

// The model name goes in unchanged here, so it must already be a valid C identifier.
std::string initFunctionName(const AST::Dataflow& model)
{
    return model.name + "_init";
}

// Model imu with input gyro gives imu_gyro_update. Input names must remain distinct after
// conversion to identifiers, or two functions would share a name.
std::string updateFunctionName(const AST::Dataflow& model, const AST::DataInput& input)
{
    return model.name + "_" + Util::toCIdentifier(input.name) + "_update";
}

std::string rawUpdateFunctionName(const AST::Dataflow& model, const AST::DataInput& input)
{
    return model.name + "_" + Util::toCIdentifier(input.name) + "_raw_update";
}

// Flags are bits in a nested struct called has, so the flag of acc is has.acc. writeStateStruct
// declares a struct of that name.
std::string availabilityName(const std::string& name)
{
    return "has." + name;
}

// Only a pointer to the model is kept, so the model must outlive the writer.
PrimitiveCodeWriter::PrimitiveCodeWriter(const AST::Dataflow& model, const std::string& outDir)
    : _model(&model), _outDir(outDir)
{
}

PrimitiveCodeWriter::~PrimitiveCodeWriter() = default;

void PrimitiveCodeWriter::writeAccessHelpers(Util::IndentOutputStream& out)
{
    // Raw samples need not be aligned: a pointer cast would fault on cores
    // without unaligned access.
    out << "#ifndef EMB_RAW_ACCESS_DEFINED" << std::endl;
    // The guard lets several generated files, each with its own copy of the helpers, be included
    // in one C source.
    out << "#define EMB_RAW_ACCESS_DEFINED" << std::endl;
    // The type name becomes part of the function name, giving for example emb_load_int16_t and
    // emb_store_int16_t.
    for (const char* type :
         {"int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t", "uint32_t", "float"})
    {
        out << "static inline " << type << " emb_load_" << type << "(const void* p) { " << type
            << " v; memcpy(&v, p, sizeof v); return v; }" << std::endl;
        out << "static inline void emb_store_" << type << "(void* p, " << type
            << " v) { memcpy(p, &v, sizeof v); }" << std::endl;
    }
    out << "#endif" << std::endl;
}

void PrimitiveCodeWriter::writeStateStruct(Util::IndentOutputStream& out) const
{
    // The context has no self, so variables come out as plain member names, as a declaration
    // needs; writeInitFunction sets self to reach the same members through the pointer.
    const FunctionContext none;
    Util::TypedefStructBlock structure(out, stateTypeName(*_model));
    bool written = false;
    std::vector<const Node*> optional;
    for (const auto& node : _model->nodes)
    {
        const NodeContext context(&none, node.get());
        // Only a SelfClass function works on an object of its own, which has to live in the struct
        // together with the buffers handed to it.
        if (node->initFunction && node->initFunction->kind == AST::InitFunction::SelfClass)
        {
            out << "// external state of ";
            writeObjectText(out, EmbShortDisplayName(node->element)) << std::endl;
            writeDeclaration(out, {context.stateVariable()});
            for (const AST::InitArgument& argument : node->initFunction->arguments)
            {
                if (argument.isBuffer)
                    writeDeclaration(out, {context.argumentVariable(argument)});
            }
            written = true;
        }
        if (node->state)
        {
            out << "// internal state of ";
            writeObjectText(out, EmbShortDisplayName(node->element)) << std::endl;
            writeDeclaration(out, {context.stateVariable()});
            written = true;
            // Optional state may hold no value yet, so it also needs a bit in has.
            if (node->state->optional)
                optional.push_back(node.get());
        }
    }
    // Written only when there is a bit to hold, as standard C does not allow a struct without
    // members.
    if (!optional.empty())
    {
        Util::StructBlock has(out, "has");
        for (const Node* node : optional)
            out << "uint32_t " << node->name << " : 1;" << std::endl;
    }
    if (!written)
        out << "// stateless (avoid empty struct)" << std::endl << "void* dummy;" << std::endl;
}

void PrimitiveCodeWriter::writeInitFunction(Util::IndentOutputStream& out) const
{
    FunctionContext function;
    // Must match the parameter name in the signature below, since the state is addressed through
    // it.
    function.self = CVariable(AST::DataType(), "self");
    out << "// intialize function" << std::endl;
    Util::IndentBlock body(out, "void " + initFunctionName(*_model) + "(" + stateTypeName(*_model) +
                                    "* self)");
    const AST::DataType counter = AST::DataType::ofWord(AST::EnumWord);
    writeDeclaration(out, {CVariable(counter, "i")});
    for (const auto& node : _model->nodes)
    {
        const NodeContext context(&function, node.get());
        if (const AST::InitFunction* init = node->initFunction.get())
        {
            // Each call gets its own braces, so locals named after argument symbols may repeat
            // from node to node.
            Util::IndentBlock block(out, true);
            out << "// external state of ";
            writeObjectText(out, EmbShortDisplayName(node->element)) << std::endl;
            // Array arguments are passed from locals filled with their values.
            std::vector<CVariable> locals;
            // All locals are declared in a first pass and filled in a second, which keeps
            // declarations ahead of statements in the block.
            for (const AST::InitArgument& argument : init->arguments)
            {
                if (!argument.isBuffer &&
                    (argument.size.kind == AST::Matrix || argument.size.kind == AST::Vector))
                {
                    locals.emplace_back(AST::DataDefinition{argument.type, argument.size},
                                        argument.symbol, std::string());
                    writeDeclaration(out, {locals.back()});
                }
            }
            // Counts only the arguments that received a local, so this condition must stay the
            // same as in the loop above. With a scalar, a vector and a matrix, locals[0] belongs
            // to the vector and locals[1] to the matrix.
            std::size_t local = 0;
            for (const AST::InitArgument& argument : init->arguments)
            {
                if (!argument.isBuffer &&
                    (argument.size.kind == AST::Matrix || argument.size.kind == AST::Vector))
                    writeConstantAssignment(out, {locals[local++], argument.value});
            }
            out << init->name << "(";
            const char* separator = "";
            // The object's address comes first. Without it the separator is still empty, so the
            // argument list does not start with a comma.
            if (init->kind == AST::InitFunction::SelfClass)
            {
                out << "&" << context.stateVariable().name;
                separator = ", ";
            }
            // Arrays go by the name of their local and scalars as literals, where a scalar with an
            // empty value matrix is passed as 0.
            for (const AST::InitArgument& argument : init->arguments)
            {
                out << separator;
                separator = ", ";
                if (argument.isBuffer)
                {
                    // An array already decays to a pointer; a buffer of one element needs its
                    // address taken.
                    const CVariable buffer = context.argumentVariable(argument);
                    out << (buffer.isArray() ? "" : "&") << buffer.name;
                }
                else if (argument.size.kind == AST::Scalar)
                    writeConstant(out, {argument.value.size() > 0 ? argument.value.data()[0] : 0.0,
                                        argument.type.word});
                else
                    out << argument.symbol;
            }
            out << ");" << std::endl;
        }
        if (node->state)
        {
            out << "// internal state of ";
            writeObjectText(out, EmbShortDisplayName(node->element)) << std::endl;
            const CVariable state = context.stateVariable();
            // Optional state is merely marked as absent and its value left unset, so readers must
            // test the flag first. Other state gets its initial value here.
            if (node->state->optional)
                writeAvailabilityAssignment(out, {state, false});
            else
                writeConstantAssignment(out, {state, node->state->value});
        }
    }
}

void PrimitiveCodeWriter::writeAvailabilityStruct(Util::IndentOutputStream& out,
                                                  const AST::DataInput& input,
                                                  const std::string& typeName) const
{
    out << "// availability state of pins" << std::endl;
    Util::TypedefStructBlock structure(out, typeName);
    for (const Node* node : input.nodes)
    {
        for (const AST::Primitive::Edge* edge : node->inputEdges)
        {
            // Edges without an availability name need no flag and get no bit; the others get one
            // bit named after the edge's variable.
            const CVariable variable = edgeVariable(*edge);
            if (!variable.availability.empty())
                out << "uint32_t " << variable.name << " : 1;" << std::endl;
        }
    }
}

void PrimitiveCodeWriter::writeFunctionCall(Util::IndentOutputStream& out,
                                            const AST::UpdateFunction& function,
                                            const NodeContext& context) const
{
    const Node& node = *context.node;
    // The function writes its outputs into locals, which must be declared ahead of the call. The
    // flag of an optional output starts at zero, so a function that leaves it alone counts as
    // having delivered no value.
    for (const AST::UpdateArgument& argument : function.arguments)
    {
        if (!argument.output)
            continue;
        const CVariable variable = updateArgumentVariable(argument, node);
        writeDeclaration(out, {variable});
        if (argument.optional)
            writeDeclaration(out, {variable, Availability | ZeroInit});
    }
    // A nonzero result makes the generated code return -1 at once, before any output of this call
    // is copied to its targets.
    out << "if (" << function.name << "(";
    const char* separator = "";
    // Same condition and same first argument as in the init function, so both calls work on one
    // object.
    if (node.initFunction && node.initFunction->kind == AST::InitFunction::SelfClass)
    {
        out << "&" << context.stateVariable().name;
        separator = ", ";
    }
    for (const AST::UpdateArgument& argument : function.arguments)
    {
        out << separator;
        separator = ", ";
        if (argument.input)
        {
            const CVariable v = context.sourceVariable(argument.input);
            // An unconnected optional input is passed as a literal 0. A connected one is tested
            // when the generated code runs, as in "available ? v : 0". A required input is passed
            // without a test.
            if (argument.optional && argument.unconnected)
                out << "0";
            else if (argument.optional)
                writeAvailabilityExpression(out, v) << " ? " << v.name << " : 0";
            else
                out << v.name;
            // Generic sizes travel as extra arguments, except to a C-code block:
            // its wrapper's entry point has a fixed signature and the block
            // knows its sizes from its own properties.
            if (node.isCCode())
                continue;
            // The order is fixed: element count, then rows, then columns. A 3 by 4 input with
            // generic rows and columns is passed as v, 3, 4.
            if (v.size.genericVector)
                out << ", " << v.count();
            if (v.size.genericRows)
                out << ", " << v.size.rows;
            if (v.size.genericCols)
                out << ", " << v.size.cols;
            continue;
        }
        // Outputs are passed by address, and an optional one is followed directly by the address
        // of its flag.
        const CVariable a = updateArgumentVariable(argument, node);
        out << (a.isArray() ? "" : "&") << a.name;
        if (argument.optional)
            out << ", &" << a.availability;
    }
    out << ") != 0)" << std::endl << "\treturn -1;" << std::endl;
    // Outputs without an edge were still passed to the function, which expects them, but their
    // locals are dropped here.
    for (const AST::UpdateArgument& argument : function.arguments)
    {
        if (!argument.output || !node.hasOutputEdge(argument.output))
            continue;
        const CVariable a = updateArgumentVariable(argument, node);
        // Held by pointer because only optional outputs need the test. It is destroyed at the end
        // of each round, so the generated if closes after the copies of this output.
        std::unique_ptr<Util::IfBlock> condition;
        if (argument.optional)
            condition = std::make_unique<Util::IfBlock>(out, a.availability, true);
        std::vector<CVariable> targets;
        // Called inside the condition, so that whatever it writes for the targets takes effect
        // only when the function delivered a value.
        context.outputs(targets, out, argument.output->getElementName());
        for (const CVariable& target : targets)
            writeCopy(out, {target, a});
    }
}

} // namespace Bench
