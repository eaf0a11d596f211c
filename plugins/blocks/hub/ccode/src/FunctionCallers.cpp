/*
 * Carries one call of user C through the CCodeProtocol messages: getKind names the sort of call,
 * writeArguments appends its inputs to the request and readResults takes its outputs from the
 * reply. The callers keep the pointers they are given and copy nothing at construction, so those
 * buffers must outlive the exchange.
 */
#include "Hub/CScriptEngine.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Hub
{

using CCodeProtocol::CallerKind;

CScriptEngine::FunctionCaller::~FunctionCaller() = default;

CallerKind CScriptEngine::SimpleFunctionCaller::getKind() const
{
    return CallerKind::Simple;
}

void CScriptEngine::SimpleFunctionCaller::writeArguments(CCodeProtocol::Writer&) const {}

void CScriptEngine::SimpleFunctionCaller::readResults(CCodeProtocol::Reader&) {}

// Null data forces the length to 0, so writeArguments never pairs a null pointer with a nonzero
// size.
DataEventFuncCaller::DataEventFuncCaller(std::uint32_t timeStamp, const void* data,
                                         std::uint16_t length)
    : _timeStamp(timeStamp), _data(data), _length(data ? length : 0)
{
}

CallerKind DataEventFuncCaller::getKind() const
{
    return CallerKind::DataEvent;
}

void DataEventFuncCaller::writeArguments(CCodeProtocol::Writer& message) const
{
    message.u32(_timeStamp).bytes(_data, _length);
}

void DataEventFuncCaller::readResults(CCodeProtocol::Reader&) {}

CCodeFuncCaller::CCodeFuncCaller(const float* input, std::size_t inputCount, float* output,
                                 std::size_t outputCount, char* outputValid)
    : _input(input), _inputCount(inputCount), _output(output), _outputCount(outputCount),
      _outputValid(outputValid)
{
    poco_check_ptr(input);
    poco_check_ptr(output);
    poco_check_ptr(outputValid);
}

CallerKind CCodeFuncCaller::getKind() const
{
    return CallerKind::CCode;
}

void CCodeFuncCaller::writeArguments(CCodeProtocol::Writer& message) const
{
    // Output and flag are sent too, with the values they hold before the call.
    message.floats(_input, _inputCount)
        .floats(_output, _outputCount)
        .u8(static_cast<std::uint8_t>(*_outputValid));
}

void CCodeFuncCaller::readResults(CCodeProtocol::Reader& reply)
{
    const char result = static_cast<char>(reply.u8());
    const char valid = static_cast<char>(reply.u8());
    const std::vector<float> output = reply.floats();
    // Checked before anything is stored: 3 floats for an _outputCount of 4 throw and leave the
    // output, the flag and _result as they were.
    if (output.size() != _outputCount)
        throw Poco::DataFormatException("C code runner returned a wrong output size");
    std::copy(output.begin(), output.end(), _output);
    *_outputValid = valid;
    _result = result;
}

} // namespace Hub
