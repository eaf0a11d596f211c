#include "Weft/Blocks/HexBlocks.h"

#include <Poco/HexBinaryDecoder.h>
#include <Poco/HexBinaryEncoder.h>

#include <sstream>

namespace Weft
{
namespace Blocks
{

FilterBinaryStringToHex::FilterBinaryStringToHex(const std::string& name)
    : Filter(name, true), _input("In", this), _output("Out", this),
      _lineLength("lineLength", &properties()), _uppercase("uppercase", &properties())
{
    _lineLength.set(0);
    _uppercase.set(false);
}

void FilterBinaryStringToHex::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const std::string& record = _input.data(true);
    const int lineLength = _lineLength.get();
    const bool uppercase = _uppercase.get();

    std::ostringstream text;
    Poco::HexBinaryEncoder encoder(text);
    // The encoder breaks lines at 72 characters unless told otherwise.
    encoder.rdbuf()->setLineLength(lineLength > 0 ? lineLength : 0);
    encoder.rdbuf()->setUppercase(uppercase);
    encoder.write(record.data(), static_cast<std::streamsize>(record.size()));
    encoder.close();
    _output.data() = text.str();
    _output.flush(when);
}

FilterHexToBinaryString::FilterHexToBinaryString(const std::string& name)
    : Filter(name, true), _input("In", this), _output("Out", this)
{
}

void FilterHexToBinaryString::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    std::istringstream text(_input.data(true));
    Poco::HexBinaryDecoder decoder(text);
    // A character that is no hexadecimal digit, or a lone last digit, ends
    // the data; the stream absorbs the decoder's exception.
    std::string word;
    decoder >> word;
    _output.data() = word;
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
