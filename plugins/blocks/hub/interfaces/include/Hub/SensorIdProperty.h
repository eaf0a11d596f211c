// The choice of a custom sensor's id: "#0" to "#3" for the ids 49 to 52.
// Older flow files store the ids as 30 to 33, which read as 0 to 3.
#pragma once

#include "Weft/Core/EnumProperty.h"

#include <cstdint>
#include <string>

namespace Hub
{

class SensorIdProperty : public Weft::Core::EnumProperty<std::string>
{
public:
    static constexpr std::uint32_t sFirstId = 49;

    explicit SensorIdProperty(const std::string& name, Weft::Core::PropertyBag* bag = nullptr);

    std::uint32_t getSensorId() const;
    // Through the normal set, which refuses an id outside the choices.
    void setSensorId(std::uint32_t id) const;

    // Empties the choices and puts the index back to 0 without a set, so no
    // change callback runs; for code that holds the property's lock.
    void clearChoices() const;

    // A decimal number; Poco::DataFormatException for any other text.
    void deSerialize(const std::string& text) const override;
};

} // namespace Hub
