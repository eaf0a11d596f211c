// An input pin of no block (Pin is its virtual base) that notes, in one list
// shared by several probes, which output pushed to it: the order of a pass's
// pushes across outputs.
//
//   std::vector<std::string> pushes;
//   BlockTest::OrderProbe gain("gain", pushes);
//   block.filter().getOutputPin("gain").addTarget(gain);
//   ...
//   block.filter().getOutputPin("gain").removeTarget(gain);
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <string>
#include <utility>
#include <vector>

namespace BlockTest
{

class OrderProbe : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    OrderProbe(std::string label, std::vector<std::string>& pushes)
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
