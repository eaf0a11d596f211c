#include "Weft/Blocks/SensorFile/CalibEntries.h"

#include "Weft/Blocks/NameList.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

const std::vector<std::string>& calibTypeNames()
{
    static const std::vector<std::string> names = {"DOUBLE", "INT32"};
    return names;
}

void addCalibEntries(InputBundleGroup& inputs, std::vector<CvxMatrixXd>& lastValues,
                     SensorFile::SensorFileConfig& config, const std::string& typeError)
{
    if (lastValues.size() < inputs.size())
        lastValues.resize(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k)
    {
        Core::InputPin<CvxMatrixXd>& pin = inputs[k].pin();
        if (!pin.isAttached())
            continue;
        // A value that came after the last use is the newest.
        if (pin.updateData())
            lastValues[k] = pin.data(true);
        const CvxMatrixXd& value = lastValues[k];
        if (value.size() == 0)
            continue;
        const std::string name = firstName(inputs[k].nameProperty().get());
        switch (inputs[k].typeProperty().get())
        {
        case 0:
            config.addCalibData(name, value);
            break;
        case 1:
            // Truncated toward zero.
            config.addCalibData(name, SensorFile::CvxMatrixXi(value.cast<std::int32_t>()));
            break;
        default:
            throw Poco::DataFormatException(typeError);
        }
    }
}

CvxMatrixXd calibMatrix(const SensorFile::CalibDataBase& entry)
{
    if (const CvxMatrixXd* doubles = SensorFile::doublesOf(entry))
        return *doubles;
    if (const SensorFile::CvxMatrixXi* integers = SensorFile::integersOf(entry))
        return integers->cast<double>();
    throw Poco::DataFormatException("Data type format is not supported!");
}

} // namespace Blocks
} // namespace Weft
