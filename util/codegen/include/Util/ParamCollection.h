// Where an expression's named parameters get their values during evaluation.
#pragma once

#include <map>
#include <string>

namespace Util
{

class ParamCollection
{
public:
    virtual ~ParamCollection() = default;
    virtual double getValue(const std::string& name) const = 0;
};

// Resolves no name: every look-up raises the missing-parameter error.
class VoidParamCollection : public ParamCollection
{
public:
    double getValue(const std::string& name) const override;
};

// Resolves names from a caller-owned map, which must outlive the collection.
class MapParamCollection : public ParamCollection
{
public:
    explicit MapParamCollection(const std::map<std::string, double>& values) : _values(&values) {}

    double getValue(const std::string& name) const override;

private:
    const std::map<std::string, double>* _values;
};

// Raises Poco::NotFoundException "Unknown parameter '<name>'".
[[noreturn]] void throwUnknownParameter(const std::string& name);

} // namespace Util
