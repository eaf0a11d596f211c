// One column of a sensor file: its name, type and the formatter of its values.
#pragma once

#include "SensorFile/AbstractType.h"

#include <memory>
#include <string>

namespace SensorFile
{

class Column
{
public:
    // Names longer than this are cut when the column is made.
    static const std::size_t maxNameLength = 32;

    // An unnamed column of code 2.
    Column();
    // Poco::DataFormatException for an unknown code.
    Column(const std::string& name, int typeCode);
    Column(const Column& other);
    Column& operator=(const Column& other);
    virtual ~Column();

    // Poco::DataFormatException for an unknown code; the column is unchanged then.
    void setType(int typeCode);

    const std::string& getName() const { return _name; }
    const std::string& getTypeName() const { return _typeName; }
    int getTypeCode() const { return _typeCode; }
    unsigned getSize() const { return _size; }
    const AbstractType& getValueType() const { return *_valueType; }

private:
    std::string _name;
    std::string _typeName;
    int _typeCode = 0;
    unsigned _size = 0;
    std::unique_ptr<AbstractType> _valueType;
};

} // namespace SensorFile
