// Tests each text against a regular expression and sends the matched part
// and whether it matched. The expression is compiled when a property is set;
// until the first set the block leaves its input alone.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>

namespace Poco
{
class RegularExpression;
}

namespace Weft
{
namespace Blocks
{

class FilterStringRegex : public Core::Filter
{
public:
    explicit FilterStringRegex(const std::string& name);
    ~FilterStringRegex() override;

    WEFT_BLOCK_TYPE(FilterStringRegex)
    void processData() override;

private:
    // Runs with the flow paused; a pattern that does not compile leaves the
    // block without an expression and reaches the setter.
    void compile();

    Core::InputPin<std::string> _subject;
    Core::OutputPin<CvxMatrixXd> _matches;
    Core::OutputPin<std::string> _capture;
    Core::ValueProperty<std::string> _pattern;
    Core::ValueProperty<bool> _caseless;
    Core::ValueProperty<bool> _utf8;
    Core::ValueProperty<bool> _ungreedy;
    std::unique_ptr<Poco::RegularExpression> _expression;
};

} // namespace Blocks
} // namespace Weft
