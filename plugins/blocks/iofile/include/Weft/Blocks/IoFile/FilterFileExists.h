// Tells for each path it receives whether a file or folder exists there:
// [1] or [0], stamped with the path's time.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterFileExists : public Core::Filter
{
public:
    explicit FilterFileExists(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFileExists)
    void processData() override;

private:
    Core::InputPin<std::string> _path;
    Core::OutputPin<CvxMatrixXd> _data;
};

} // namespace Blocks
} // namespace Weft
