// A named calibration matrix of a sensor file: doubles or 32-bit integers.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SensorFile
{

typedef Eigen::Matrix<std::int32_t, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> CvxMatrixXi;

class CalibDataBase
{
public:
    // Names longer than this are cut when the entry is made.
    static const std::size_t maxNameLength = 32;

    explicit CalibDataBase(const std::string& name) : _name(name.substr(0, maxNameLength)) {}
    virtual ~CalibDataBase() = default;

    // What the entry adds to the calibration size field: name length, the
    // three bytes of type and counts, the elements.
    // Poco::DataFormatException for an element type the file cannot hold.
    virtual unsigned getByteSize() const = 0;
    virtual int getTypeCode() const = 0;
    virtual std::string getTypeName() const = 0;
    // "(rows, columns)".
    virtual std::string getDimensions() const = 0;
    virtual CalibDataBase* clone() const = 0;

    const std::string& getName() const { return _name; }

private:
    std::string _name;
};

// T is CvxMatrixXd (code 9) or CvxMatrixXi (code 7).
template <typename T> class CalibData : public CalibDataBase
{
public:
    CalibData(const std::string& name, const T& data) : CalibDataBase(name), _data(data) {}

    unsigned getByteSize() const override;
    int getTypeCode() const override;
    std::string getTypeName() const override;
    std::string getDimensions() const override;
    CalibDataBase* clone() const override { return new CalibData<T>(*this); }

    const T& getData() const { return _data; }

private:
    T _data;
};

extern template class CalibData<CvxMatrixXd>;
extern template class CalibData<CvxMatrixXi>;

// The matrix of an entry of doubles; null for an entry of another type.
inline const CvxMatrixXd* doublesOf(const CalibDataBase& entry)
{
    const auto* data = dynamic_cast<const CalibData<CvxMatrixXd>*>(&entry);
    return data ? &data->getData() : nullptr;
}

// The matrix of an entry of 32-bit integers; null for an entry of another type.
inline const CvxMatrixXi* integersOf(const CalibDataBase& entry)
{
    const auto* data = dynamic_cast<const CalibData<CvxMatrixXi>*>(&entry);
    return data ? &data->getData() : nullptr;
}

} // namespace SensorFile
