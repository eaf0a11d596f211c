/*
 * Implements a matrix whose copies share one storage block until a write. The writing accessors
 * detach first, so a change does not show in the other copies, and element access checks its
 * indices through index. A pointer or reference from a writing accessor should be fetched again
 * after the matrix was copied, since the copy shares the storage it points into.
 */
#include "Util/Scripting/ScriptMatrix.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Util
{
namespace Scripting
{

ScriptMatrix::ScriptMatrix(unsigned rows, unsigned cols, const double* data)
{
    // size() answers in unsigned, so the element count must fit in it.
    const std::uint64_t count = std::uint64_t(rows) * cols;
    // With a 32-bit unsigned, 65536 x 65536 gives 4294967296, one too many, and would wrap to 0
    // without the wider type.
    if (count > std::numeric_limits<unsigned>::max())
        throw Poco::RangeException("Matrix of " + Poco::NumberFormatter::format(rows) + " x " +
                                   Poco::NumberFormatter::format(cols) + " elements is too large");
    _storage = std::make_shared<Storage>();
    _storage->rows = rows;
    _storage->cols = cols;
    if (data)
        _storage->elements.assign(data, data + count);
    else
        _storage->elements.assign(count, 0.0);
}

// Declaring the copy operations leaves the class without moves, so _storage is not emptied by
// std::move and the accessors need no null check.
ScriptMatrix::ScriptMatrix(const ScriptMatrix& other) = default;

ScriptMatrix& ScriptMatrix::operator=(const ScriptMatrix& other) = default;

ScriptMatrix::~ScriptMatrix() = default;

double* ScriptMatrix::data()
{
    detach();
    return _storage->elements.data();
}

double& ScriptMatrix::operator()(unsigned r, unsigned c)
{
    const std::size_t i = index(r, c);
    detach();
    return _storage->elements[i];
}

const double& ScriptMatrix::operator()(unsigned r, unsigned c) const
{
    return _storage->elements[index(r, c)];
}

const double& ScriptMatrix::get(unsigned r, unsigned c) const
{
    return _storage->elements[index(r, c)];
}

void ScriptMatrix::set(unsigned r, unsigned c, const double& value)
{
    const std::size_t i = index(r, c);
    // The value may refer to an element of this matrix: if detach replaces the storage, the other
    // owner keeps the old block alive.
    detach();
    _storage->elements[i] = value;
}

void ScriptMatrix::detach()
{
    if (_storage.use_count() > 1)
        _storage = std::make_shared<Storage>(*_storage);
}

ScriptMatrix ScriptMatrix::clone() const
{
    // The const data() is chosen here, so nothing is detached, and the constructor copies the
    // elements.
    return ScriptMatrix(rows(), cols(), data());
}

std::size_t ScriptMatrix::index(unsigned r, unsigned c) const
{
    // Both indices are checked: a column past the end must not reach the next row.
    if (r >= _storage->rows || c >= _storage->cols)
        throw Poco::RangeException("Matrix element (" + Poco::NumberFormatter::format(r) + ", " +
                                   Poco::NumberFormatter::format(c) + ") is outside the " +
                                   Poco::NumberFormatter::format(_storage->rows) + " x " +
                                   Poco::NumberFormatter::format(_storage->cols) + " matrix");
    // In a 2 x 3 matrix (1, 2) gives 1 * 3 + 2 = 5, the last element.
    return std::size_t(r) * _storage->cols + c;
}

} // namespace Scripting
} // namespace Util
