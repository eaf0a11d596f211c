// Formats one value of a column's type, as text or as the bytes stored in a
// binary file.
#pragma once

#include <Poco/Dynamic/Var.h>

#include <string>

namespace SensorFile
{

class AbstractType
{
public:
    virtual ~AbstractType() = default;

    // The value converted to the type; an empty string when it does not convert.
    virtual std::string toString(const Poco::Dynamic::Var& value, unsigned short precision,
                                 bool binary) const = 0;
    // Stores the converted value into target (a value of the type); a failed
    // conversion leaves target unchanged.
    virtual void fromVar(const Poco::Dynamic::Var& value, void* target) const = 0;
};

} // namespace SensorFile
