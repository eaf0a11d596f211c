// Blocks that take three-axis sensor records apart into matrices and put
// them together again.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/SensorData/Sensor3D.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Four filters in two pairs, one pair for each record type. The splitter of a pair has one record
// input and a matrix output for each part; the builder has the same parts as inputs and the record
// as output, so the two can be linked part by part. No class here declares a property or state of
// its own, so whatever a pass needs has to come through the pins.
class FilterRaw3DSensorToArray : public Core::Filter
{
public:
    explicit FilterRaw3DSensorToArray(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRaw3DSensorToArray)
    void processData() override;

private:
    Core::InputPin<Raw3DSensor> _input;
    Core::OutputPin<CvxMatrixXd> _value;
    Core::OutputPin<CvxMatrixXd> _gain;
    Core::OutputPin<CvxMatrixXd> _offset;
    Core::OutputPin<CvxMatrixXd> _period;
    Core::OutputPin<CvxMatrixXd> _noise;
    Core::OutputPin<CvxMatrixXd> _lostSamples;
};

// Differs from the raw splitter by having no gain or offset output, so a flow that needs those two
// must take them from the raw record.
class FilterCalibrated3DSensorToArray : public Core::Filter
{
public:
    explicit FilterCalibrated3DSensorToArray(const std::string& name);

    WEFT_BLOCK_TYPE(FilterCalibrated3DSensorToArray)
    void processData() override;

private:
    Core::InputPin<Calibrated3DSensor> _input;
    Core::OutputPin<CvxMatrixXd> _value;
    Core::OutputPin<CvxMatrixXd> _period;
    Core::OutputPin<CvxMatrixXd> _noise;
    Core::OutputPin<CvxMatrixXd> _lostSamples;
};

class FilterArrayToRaw3DSensor : public Core::Filter
{
public:
    explicit FilterArrayToRaw3DSensor(const std::string& name);

    WEFT_BLOCK_TYPE(FilterArrayToRaw3DSensor)
    void processData() override;

private:
    // Declared ahead of the inputs, unlike in the splitters. C++ constructs members in declaration
    // order, so moving this line changes the order in which the pins are created.
    Core::OutputPin<Raw3DSensor> _output;
    Core::InputPin<CvxMatrixXd> _value;
    Core::InputPin<CvxMatrixXd> _gain;
    Core::InputPin<CvxMatrixXd> _offset;
    Core::InputPin<CvxMatrixXd> _period;
    Core::InputPin<CvxMatrixXd> _noise;
    Core::InputPin<CvxMatrixXd> _lostSamples;
};

class FilterArrayToCalibrated3DSensor : public Core::Filter
{
public:
    explicit FilterArrayToCalibrated3DSensor(const std::string& name);

    WEFT_BLOCK_TYPE(FilterArrayToCalibrated3DSensor)
    void processData() override;

private:
    Core::OutputPin<Calibrated3DSensor> _output;
    Core::InputPin<CvxMatrixXd> _value;
    Core::InputPin<CvxMatrixXd> _period;
    Core::InputPin<CvxMatrixXd> _noise;
    Core::InputPin<CvxMatrixXd> _lostSamples;
};

} // namespace Blocks
} // namespace Weft
