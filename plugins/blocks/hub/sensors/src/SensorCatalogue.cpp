#include "Hub/SensorCatalogue.h"

namespace Hub
{

std::string sensorDisplayName(std::int32_t type)
{
    // Compared with the whole type: their wake-up forms take the general rule.
    switch (type)
    {
    case 17:
        return "Significant Motion Detector";
    case 26:
        return "Activity Classifier";
    case 28:
        return "Bring to See";
    default:
        break;
    }
    std::string name = sensor_type_name(static_cast<std::uint32_t>(type));
    if (name.empty())
        return "Unknown";
    bool wordStart = true;
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '_')
            c = ' ';
        else if (wordStart && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        wordStart = c == ' ';
    }
    return name;
}

} // namespace Hub
