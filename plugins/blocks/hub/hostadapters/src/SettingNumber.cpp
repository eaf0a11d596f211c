#include "SettingNumber.h"

#include "Hub/driver_status.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Hub
{

bool parseSettingNumber(const std::string& key, const std::string& value, NumberForm form,
                        int& target)
{
    const char* text = value.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, form == NumberForm::Prefixed ? 0 : 10);
    if (value.empty() || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX)
    {
        driver_print_message(1, "Invalid value '%s' for the setting '%s'", text, key.c_str());
        return false;
    }
    target = static_cast<int>(number);
    return true;
}

} // namespace Hub
