// Numbers in the USB adapters' text settings.
#pragma once

#include <string>

namespace Hub
{

enum class NumberForm
{
    Decimal,
    // Decimal, hexadecimal after "0x" or octal after a leading 0.
    Prefixed
};

// False, with a line in the driver log, when the value is no number of that
// form or does not fit an int; the target is then left as it was.
bool parseSettingNumber(const std::string& key, const std::string& value, NumberForm form,
                        int& target);

} // namespace Hub
