// Sinks that report texts: on the process's standard output, or in the
// engine log at trace level.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Writes each text whole: all console blocks of the process share one lock,
// so texts of flows running at the same time never interleave.
class FilterStringToConsole : public Core::Filter
{
public:
    explicit FilterStringToConsole(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringToConsole)
    void processData() override;

private:
    Core::ValueProperty<bool> _endl;
    Core::InputPin<std::string> _message;
};

class FilterStringToLogger : public Core::Filter
{
public:
    explicit FilterStringToLogger(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringToLogger)
    void processData() override;

private:
    Core::InputPin<std::string> _in;
};

} // namespace Blocks
} // namespace Weft
