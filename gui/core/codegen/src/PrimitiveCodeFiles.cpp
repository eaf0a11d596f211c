/*
 * Assembles the generated C code of a dataflow and saves it to the output directory. The include
 * file is collected in memory, in an order where C names are declared before use, and saved as the
 * last step. Nodes with C code of their own get two more files each, written along the way, which
 * the include file reaches through extern declarations.
 */
#include "Bench/AST/Dataflow.h"
#include "Bench/BenchVersion.h"
#include "Bench/CWriter.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PrimitiveCodeWriter.h"
#include "Bench/PropertyElement.h"

#include "Util/IndentOutputStream.h"
#include "Util/System/AtomicFileWriter.h"

#include <sstream>

namespace Bench
{

using AST::Primitive::Node;

void PrimitiveCodeWriter::write()
{
    // The inner scope destroys the indent stream before text is read, so nothing it might still
    // hold is lost.
    std::ostringstream text;
    {
        Util::IndentOutputStream out(text);
        writeHeaderComment(out);
        writePragmas(out);
        writeMacros(out);
        writeIncludes(out);
        for (const auto& node : _model->nodes)
        {
            if (node->isCCode())
                writeCCodeBlock(out, *node);
        }
        writeFunctions(out);
    }
    Util::System::AtomicFileWriter::save(_outDir + "/" + _model->includeFile, text.str());
}

void PrimitiveCodeWriter::writeHeaderComment(Util::IndentOutputStream& out) const
{
    out << "/*" << std::endl;
    out << " Automatically generated from Veltrion Quillbench " << BenchVersionName() << std::endl;
    out << " dataflow: " << _model->name << std::endl;
    out << " format: " << _model->output.formatText << std::endl;
    out << " " << _model->nodes.size() << " nodes:" << std::endl;
    // The count above comes from nodes, but the listing follows order.
    for (const Node* node : _model->order)
    {
        out << " - ";
        writeObjectText(out, EmbShortDisplayName(node->element)) << " (";
        writeNodePinList(out, *node) << ")" << std::endl;
    }
    out << "*/" << std::endl << std::endl;
}

void PrimitiveCodeWriter::writePragmas(Util::IndentOutputStream& out)
{
    // Generated code may declare more than it uses, such as the counter i in the init function,
    // and would otherwise cause warnings in each build.
    for (const char* warning : {"-Wunused-variable", "-Wmaybe-uninitialized", "-Wpointer-sign",
                                "-Wunused-parameter", "-Wunused-but-set-variable"})
        out << "#pragma GCC diagnostic ignored \"" << warning << "\"" << std::endl;
    out << std::endl;
}

void PrimitiveCodeWriter::writeMacros(Util::IndentOutputStream& out) const
{
    if (_model->macros.empty())
        return;
    // A block's definition may already come from the firmware's own headers.
    for (const auto& macro : _model->macros)
    {
        // The first string is the bare macro name, the second the text after #define, name
        // included: "LIMIT" goes with "LIMIT 5".
        out << "#ifndef " << macro.first << std::endl;
        out << "#define " << macro.second << std::endl;
        out << "#endif" << std::endl;
    }
    out << std::endl;
}

void PrimitiveCodeWriter::writeIncludes(Util::IndentOutputStream& out) const
{
    for (const std::string& header : _model->headers)
        out << "#include \"" << header << "\"" << std::endl;
    // The access helpers written next need the fixed-width types and memcpy, so these two includes
    // must come before them.
    out << "#include <stdint.h>" << std::endl << "#include <string.h>" << std::endl << std::endl;
    writeAccessHelpers(out);
    out << std::endl;
}

void PrimitiveCodeWriter::writeCCodeBlock(Util::IndentOutputStream& out, const Node& node) const
{
    // The base name ends up in file names and C function names, so it has to be usable as a C
    // identifier and differ between nodes; updateFunctions must be set.
    const std::string& base = node.updateFunctions->baseName;
    // Read first: a block without C text leaves no half-written files.
    const std::string code = node.element->getProperty("ImplCode").get();
    Util::System::AtomicFileWriter::save(_outDir + "/" + base + ".inc", code);
    // Shared by the wrapper's definition and the extern line below, so the two cannot drift apart.
    // It continues the base name: "lowpass" becomes lowpass_data_event.
    const std::string signature =
        "_data_event(const float* input, float* output, char* outputValid)";
    // The block's init and data_event are static, so several blocks can use these same names
    // without clashing at link time. Only the wrappers, prefixed with the base name, are visible
    // outside.
    Util::System::AtomicFileWriter::save(
        _outDir + "/" + base + "_wrap.c",
        "static void init();\n"
        "static char data_event(const float* input, float* output, char* outputValid);\n"
        "#include \"" +
            base + ".inc\"\nvoid " + base + "_init() { init();} \nchar " + base + signature +
            " { return data_event(input, output, outputValid);}\n");
    out << "extern void " << base << "_init();" << std::endl;
    out << "extern char " << base << signature << ";" << std::endl;
}

void PrimitiveCodeWriter::writeFunctions(Util::IndentOutputStream& out) const
{
    // The struct comes first because the functions after it use its type.
    writeStateStruct(out);
    out << std::endl;
    writeInitFunction(out);
    out << std::endl;
    for (const auto& input : _model->inputs)
    {
        writeUpdateFunction(out, *input);
        writeRawUpdate(out, *input);
    }
    out << std::endl;
    writeSensorWrappers(out);
}

} // namespace Bench
