// The column type codes of sensor files: names, sizes and value formatters.
#pragma once

#include "SensorFile/AbstractType.h"

#include <memory>
#include <string>

namespace SensorFile
{

const int minTypeCode = 2;
const int maxTypeCode = 18;

// The name written in text headers. Poco::DataFormatException for an unknown code.
const std::string& typeNameForCode(int typeCode);
// The code of an accepted name (exact spelling). Poco::DataFormatException otherwise.
int typeCodeForName(const std::string& typeName);
// Bytes per value. Poco::DataFormatException for an unknown code.
unsigned typeSizeForCode(int typeCode);
// The value formatter of a code. Poco::DataFormatException for an unknown code.
std::unique_ptr<AbstractType> makeValueType(int typeCode);

} // namespace SensorFile
