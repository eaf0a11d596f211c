/*
 * Turns raw sensor event bytes into a one-row matrix by a parsed format, and checks that a format
 * text is valid and fits a sensor event.
 */
#include "Hub/DecodeToMatrix.h"

#include <Poco/Exception.h>

#include <vector>

namespace Hub
{

std::size_t decodeToMatrix(const std::uint8_t* bytes, std::size_t size, CvxMatrixXd& matrix,
                           const Util::DataFormat& format)
{
    std::vector<Util::DataFormat::DataValue> values;
    const std::size_t consumed = format.decode(bytes, size, values, true);
    // One column per decoded value; a format without items gives a 1 x 0 matrix.
    matrix.resize(1, static_cast<Eigen::Index>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        matrix(0, static_cast<Eigen::Index>(i)) = values[i].toDouble();
    return consumed;
}

void parseSensorEventFormat(const std::string& text, Util::DataFormat& format)
{
    if (!format.parseEvent(text))
        throw Poco::SyntaxException("Invalid syntax");
    if (format.getByteSize() > 64)
    {
        // The oversized format was already parsed into the caller's object, so it is emptied
        // before the throw: u8@65 needs 65 bytes and leaves no items behind.
        format.parse("");
        throw Poco::RangeException(
            "Cannot decode more than 64 bytes (maximum size of sensor event)");
    }
}

} // namespace Hub
