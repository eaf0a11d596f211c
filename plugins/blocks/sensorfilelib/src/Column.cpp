/*
 * Keeps a column's type code, type name, size and value object in step. The constructors and the
 * assignment all go through setType(), so a copy builds its own value object from the type code
 * instead of sharing one.
 */
#include "SensorFile/Column.h"

#include "SensorFile/TypeCodes.h"

namespace SensorFile
{

Column::Column()
{
    setType(2);
}

Column::Column(const std::string& name, int typeCode) : _name(name.substr(0, maxNameLength))
{
    setType(typeCode);
}

Column::Column(const Column& other) : _name(other._name)
{
    setType(other._typeCode);
}

Column& Column::operator=(const Column& other)
{
    if (this != &other)
    {
        setType(other._typeCode);
        _name = other._name;
    }
    return *this;
}

Column::~Column() = default;

void Column::setType(int typeCode)
{
    // Made before a field changes, so an exception here leaves the column as it was.
    std::unique_ptr<AbstractType> valueType = makeValueType(typeCode);
    _typeName = typeNameForCode(typeCode);
    _size = typeSizeForCode(typeCode);
    _typeCode = typeCode;
    _valueType = std::move(valueType);
}

} // namespace SensorFile
