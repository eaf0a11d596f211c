// An input pin of no block that notes, in one list shared by several probes,
// which output pushed to it: linked to a block's outputs it shows the order
// of their flushes.
//
//   std::vector<std::string> pushes;
//   BlockTest::PushOrderProbe probe("gain", pushes);
//   block.filter().getOutputPin("gain").addTarget(probe);
//   ...
//   block.filter().getOutputPin("gain").removeTarget(probe);
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <string>
#include <utility>
#include <vector>

namespace BlockTest
{

class PushOrderProbe : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    // Pin is the virtual base, so it is built here too.
    PushOrderProbe(std::string label, std::vector<std::string>& pushes)
        : Pin("", nullptr), InputPin("", nullptr), _label(std::move(label)), _pushes(pushes)
    {
    }

    void pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value) override
    {
        _pushes.push_back(_label);
        InputPin::pushData(value);
    }

private:
    std::string _label;
    std::vector<std::string>& _pushes;
};

} // namespace BlockTest
