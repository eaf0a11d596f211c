// The raw update of each input and the firmware's entry points.
#include "Bench/PrimitiveCodeWriter.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/CTypeName.h"
#include "Bench/CWriter.h"

#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

#include <functional>
#include <sstream>

namespace Bench
{

namespace
{

// The raw bytes and their count.
constexpr std::uint32_t ByteWord = 0x1a;
constexpr std::uint32_t CountWord = 0x2a;

CVariable dataVariable()
{
    CVariable data(AST::DataType::ofWord(ByteWord), 64);
    data.name = "data";
    data.valid = true;
    return data;
}

// The bytes of the output: an array even for one byte, since it is passed
// where a pointer is expected; a signal without bytes.
CVariable resultBytes(int length)
{
    CVariable result(AST::DataType::ofWord(ByteWord), length);
    if (length == 1)
        result.size.kind = AST::Vector;
    result.name = "result";
    result.availability = "result_ok";
    result.valid = true;
    return result;
}

std::string typeName(const AST::DataType& type)
{
    std::ostringstream out;
    writeCTypeName(out, type);
    return out.str();
}

// Calls value with each value item of the record, its byte offset and its
// index among the values; a padding item gets a comment line.
void forEachValue(std::ostream& out, const AST::DataFormatDefinition& format,
                  const std::function<void(const AST::FormatItem&, int, int)>& value)
{
    int offset = 0;
    int index = 0;
    for (const AST::FormatItem& item : format.items)
    {
        if (item.hasValue)
            value(item, offset, index++);
        else
        {
            out << "// padding: ";
            writeTypeDescription(out, item.type) << std::endl;
        }
        offset += AST::byteSizeOf(item.type.word);
    }
}

} // namespace

void PrimitiveCodeWriter::writeRawUpdate(Util::IndentOutputStream& out,
                                         const AST::DataInput& input) const
{
    const CVariable data = dataVariable();
    const CVariable size(AST::DataType::ofWord(CountWord), "size");
    const CVariable result = resultBytes(getByteLength(_model->output));
    const CVariable outResult(_model->outputEdge->getSourceDefinition(), "out_result",
                              "out_result_ok");
    const CVariable inData(input.edge->getTargetDefinition(), "in_data", std::string());
    const int inputLength = getByteLength(input.data);

    out << "int " << rawUpdateFunctionName(*_model, input) << "(" << stateTypeName(*_model)
        << " *self, ";
    writeDeclarator(out, {data, Const | ArrayPointer}) << ", ";
    writeDeclarator(out, {size, ArrayPointer}) << ", ";
    writeDeclarator(out, {result, ParameterPointer}) << ", ";
    writeDeclarator(out, {result, Availability | ParameterPointer}) << ")" << std::endl;
    Util::IndentBlock body(out, true);
    writeDeclaration(out, {CVariable(AST::DataType::ofWord(AST::EnumWord), "i")});
    out << "int r;" << std::endl;
    writeDeclaration(out, {outResult});
    writeDeclaration(out, {outResult, Availability});
    writeDeclaration(out, {inData});
    out << std::endl << "// initialize" << std::endl << "*result_ok = 0;" << std::endl << std::endl;

    out << "// decoding input data" << std::endl;
    {
        Util::IndentBlock decoding(out, true);
        {
            Util::IfBlock shortBuffer(out, "size < " + std::to_string(inputLength), false);
            out << "return -1;" << std::endl;
        }
        if (inData.isSignal())
            writeAvailabilityAssignment(out, {inData, true});
        else if (getValueCount(input.data) > 0)
        {
            out << "// convert 'data' from '" << input.data.formatText << "' (" << inputLength
                << " bytes) to ";
            writeDefinitionDescription(out, inData.definition()) << std::endl;
            forEachValue(out, input.data,
                         [&](const AST::FormatItem& item, int offset, int index)
                         {
                             out << "// ";
                             writeTypeDescription(out, item.type) << " -> ";
                             writeTypeDescription(out, inData.type) << std::endl;
                             const std::string load = "emb_load_" + typeName(item.type) + "(&" +
                                                      toText(CElement(data, offset)) + ")";
                             writeElement(out, CElement(inData, index)) << " = ";
                             writeConversion(out, CConversion(item.type, inData.type, load))
                                 << ";" << std::endl;
                         });
        }
        else
        {
            out << "// one-shot sensor is always seen as 1.0" << std::endl;
            const CvxMatrixXd one = CvxMatrixXd::Constant(1, 1, 1.0);
            writeConstantAssignment(out, {inData, one});
        }
    }
    out << std::endl << "// call update function" << std::endl;
    out << "r = " << updateFunctionName(*_model, input) << "(self, " << inData.name << ", "
        << (outResult.isArray() ? "" : "&") << "out_result, &out_result_ok);" << std::endl;
    out << "if (r != 0)" << std::endl << "\treturn -1;" << std::endl << std::endl;

    out << "// encoding output data" << std::endl;
    {
        Util::IfBlock encoding(out, toText(CAvailabilityExpression{outResult}), true);
        if (getValueCount(_model->output) > 0)
        {
            out << "// convert output data from ";
            writeDefinitionDescription(out, outResult.definition())
                << " to '" << _model->output.formatText << "' (" << getByteLength(_model->output)
                << " bytes)" << std::endl;
            forEachValue(
                out, _model->output,
                [&](const AST::FormatItem& item, int offset, int index)
                {
                    out << "// ";
                    writeTypeDescription(out, outResult.type) << " -> ";
                    writeTypeDescription(out, item.type) << std::endl;
                    out << "emb_store_" << typeName(item.type) << "(&";
                    writeElement(out, CElement(result, offset)) << ", ";
                    writeConversion(out, CConversion(item.type, CElement(outResult, index)))
                        << ");" << std::endl;
                });
        }
        else
            out << "// no-data for one-shot output" << std::endl;
        out << "*result_ok = 1;" << std::endl;
    }
    out << std::endl << "return 0;" << std::endl;
}

void PrimitiveCodeWriter::writeSensorWrappers(Util::IndentOutputStream& out) const
{
    out << "// temporary code to be compatible with CustomSensorDesigner from Quillbench"
        << std::endl;
    AST::DataType selfType;
    selfType.cTypeName = stateTypeName(*_model);
    const CVariable self(selfType, "self");
    writeDeclaration(out, {self, Static});
    {
        Util::IndentBlock block(out, "static void init()");
        out << initFunctionName(*_model) << "(&" << self.name << ");" << std::endl;
    }
    {
        Util::IndentBlock block(out, "static void subscribe_event()");
        out << "default_subscribe();" << std::endl;
    }
    {
        Util::IndentBlock block(out, "static void unsubscribe_event()");
        out << "default_unsubscribe();" << std::endl;
    }
    {
        Util::IndentBlock block(out, "static void period_event(uint32_t period)");
        out << "default_set_period(period);" << std::endl;
    }
    for (const auto& input : _model->inputs)
    {
        writeDataEvent(out, self, *input);
        writePeriodEvent(out, self, *input);
    }
}

void PrimitiveCodeWriter::writeDataEvent(Util::IndentOutputStream& out, const CVariable& self,
                                         const AST::DataInput& input) const
{
    const CVariable result = resultBytes(getByteLength(_model->output));
    const bool values = getValueCount(_model->output) > 0;
    const CVariable data = dataVariable();
    Util::IndentBlock body(out, "static void " + input.sensorType +
                                    "_data_event(uint32_t timestamp, void* data, uint16_t len)");
    if (values)
        writeDeclaration(out, {result});
    writeDeclaration(out, {result, Availability});
    if (input.padding > 0)
    {
        // The padding is not part of the sample: too short an event carries none.
        out << "if (len < " << input.padding << ")" << std::endl << "\treturn;" << std::endl;
    }
    out << "if (" << rawUpdateFunctionName(*_model, input) << "(&" << self.name << ", ";
    writeCast(out, {data.type, CCast::PointerCast}) << data.name;
    if (input.padding > 0)
        out << "+" << input.padding << ", len-" << input.padding;
    else
        out << ", len";
    out << ", " << (values ? result.name : "0") << ", &" << result.availability << ") != 0)"
        << std::endl
        << "\treturn;" << std::endl
        << std::endl;
    Util::IfBlock notify(out, toText(CAvailabilityExpression{result}), false);
    if (values)
        out << "notify(timestamp, " << result.name << ", sizeof(" << result.name << "));"
            << std::endl;
    else
        out << "notify(timestamp, 0, 0);" << std::endl;
}

void PrimitiveCodeWriter::writePeriodEvent(Util::IndentOutputStream& out, const CVariable&,
                                           const AST::DataInput& input) const
{
    Util::IndentBlock body(out,
                           "static void " + input.sensorType + "_period_event(uint32_t period)");
    out << "(void)period;" << std::endl;
}

} // namespace Bench
