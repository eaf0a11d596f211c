/*
 * Joins a matrix and a text into one pair, and splits such a pair back into its two parts. The
 * joining block emits once both inputs hold a value; the splitting block sends both parts with the
 * pair's stamp, so a round trip keeps the matrix's stamp and drops the text's own.
 */
#include "Weft/Blocks/MatrixStringBlocks.h"

namespace Weft
{
namespace Blocks
{

FilterMatrixStringConcatenate::FilterMatrixStringConcatenate(const std::string& name)
    : Filter(name, true), _matrix("Matrix", this), _string("String", this),
      _pair("MatrixString", this)
{
}

void FilterMatrixStringConcatenate::processData()
{
    // A matrix waits in hand for its text; the pair carries the matrix's stamp.
    if (!_matrix.updateData() || !_string.updateData())
        return;
    MatrixString& pair = _pair.data();
    pair.first = _matrix.data(true);
    const double when = _matrix.getWhen();
    pair.second = _string.data(true);
    _pair.flush(when);
}

FilterMatrixStringExtract::FilterMatrixStringExtract(const std::string& name)
    : Filter(name, true), _pair("MatrixString", this), _matrix("Matrix", this),
      _string("String", this)
{
}

void FilterMatrixStringExtract::processData()
{
    if (!_pair.updateData())
        return;
    const double when = _pair.getWhen();
    const MatrixString& pair = _pair.data(true);
    _matrix.data() = pair.first;
    _string.data() = pair.second;
    // Both outputs are filled before either one is flushed.
    _matrix.flush(when);
    _string.flush(when);
}

} // namespace Blocks
} // namespace Weft
