#include "Hub/SensorIdProperty.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace Hub
{

SensorIdProperty::SensorIdProperty(const std::string& name, Weft::Core::PropertyBag* bag)
    : EnumProperty<std::string>(name, bag)
{
    for (const char* choice : {"#0", "#1", "#2", "#3"})
        addChoice(choice);
    set(0u);
}

std::uint32_t SensorIdProperty::getSensorId() const
{
    return get() + sFirstId;
}

void SensorIdProperty::setSensorId(std::uint32_t id) const
{
    // An id below the first wraps to a large index, which the set refuses.
    set(id - sFirstId);
}

void SensorIdProperty::clearChoices() const
{
    _choices.clear();
    _value = 0;
    notifyEnumChanged();
}

void SensorIdProperty::deSerialize(const std::string& text) const
{
    int number = 0;
    if (!Poco::NumberParser::tryParse(text, number))
        throw Poco::DataFormatException("Not a sensor id: " + text);
    if (number >= 30)
        number -= 30;
    set(static_cast<unsigned int>(number));
}

} // namespace Hub
