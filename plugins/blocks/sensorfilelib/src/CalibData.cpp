/*
 * Describes a calibration entry by its matrix: the element type decides the code, from which type
 * name and element size follow.
 */
#include "SensorFile/CalibData.h"

#include <Poco/Exception.h>

#include <type_traits>

namespace SensorFile
{

template <typename T> int CalibData<T>::getTypeCode() const
{
    return std::is_same_v<typename T::Scalar, double> ? 9 : 7;
}

template <typename T> std::string CalibData<T>::getTypeName() const
{
    return getTypeCode() == 9 ? "double" : "int32";
}

template <typename T> unsigned CalibData<T>::getByteSize() const
{
    const int code = getTypeCode();
    if (code != 7 && code != 9)
        throw Poco::DataFormatException("Data format is not supported!");
    const unsigned elementSize = code == 9 ? 8 : 4;
    // A 3 x 3 matrix of doubles named "gain" takes 4 + 3 + 8 * 9 = 79.
    return static_cast<unsigned>(getName().size() + 3 + elementSize * _data.size());
}

template <typename T> std::string CalibData<T>::getDimensions() const
{
    return "(" + std::to_string(_data.rows()) + ", " + std::to_string(_data.cols()) + ")";
}

// The header declares these instantiations extern, so the member definitions above reach other
// sources only through them.
template class CalibData<CvxMatrixXd>;
template class CalibData<CvxMatrixXi>;

} // namespace SensorFile
