// A rows x columns block of doubles, stored row-major. Copies share the
// storage until one of them writes, which then takes a private copy.
#pragma once

#include "Util/Scripting/Export.h"

#include <memory>
#include <vector>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptMatrix
{
public:
    // Copies rows x cols elements from data in storage order; without data the
    // elements are zero.
    ScriptMatrix(unsigned rows, unsigned cols, const double* data = nullptr);
    ScriptMatrix(const ScriptMatrix& other);
    ScriptMatrix& operator=(const ScriptMatrix& other);
    ~ScriptMatrix();

    unsigned rows() const { return _storage->rows; }
    unsigned cols() const { return _storage->cols; }
    unsigned size() const { return _storage->rows * _storage->cols; }
    bool isEmpty() const { return _storage->rows == 0 || _storage->cols == 0; }

    const double* data() const { return _storage->elements.data(); }
    double* data();

    double& operator()(unsigned r, unsigned c);
    const double& operator()(unsigned r, unsigned c) const;
    const double& get(unsigned r, unsigned c) const;
    void set(unsigned r, unsigned c, const double& value);

    // Gives this matrix storage of its own when it shares it with another.
    void detach();
    ScriptMatrix clone() const;

private:
    struct Storage
    {
        unsigned rows;
        unsigned cols;
        std::vector<double> elements;
    };

    std::size_t index(unsigned r, unsigned c) const;

    std::shared_ptr<Storage> _storage;
};

} // namespace Scripting
} // namespace Util
