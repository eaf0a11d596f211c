// An event record decoded by its data format into a matrix value, and the
// check of a format for sensor events.
#pragma once

#include "Util/DataFormat.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Hub
{

// matrix becomes 1 x (values decoded), the values as doubles in order;
// returns the bytes consumed.
std::size_t decodeToMatrix(const std::uint8_t* bytes, std::size_t size, CvxMatrixXd& matrix,
                           const Util::DataFormat& format);

// Parses text into format for events of at most 64 bytes: Poco::SyntaxException
// "Invalid syntax", or Poco::RangeException when the format takes more than
// 64 bytes; after either, format has no items.
void parseSensorEventFormat(const std::string& text, Util::DataFormat& format);

} // namespace Hub
