// Matrices read from text: the conversion blocks' sized reader (with and
// without counts in the text, counts given by the first two bytes) and the
// text matrix file reader. Neither may allocate beyond the element limit;
// a refused text leaves the matrix as it was.
#include "FuzzCheck.h"

#include "Weft/Blocks/DataSizedMatrix.h"
#include "Weft/Blocks/IoFile/TextMatrix.h"
#include "Weft/Blocks/MatrixText.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace Weft::Blocks;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int rows = data[0] % 17;
    const int cols = data[1] % 17;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const CvxMatrixXd before = CvxMatrixXd::Constant(2, 2, 7.0);

    for (bool readSize : {false, true})
    {
        CvxMatrixXd out = before;
        if (readSizedMatrix(text, readSize, rows, cols, out, "fuzz"))
            FUZZ_CHECK(out.size() <= maxDataElements);
        else
            FUZZ_CHECK(out == before);
    }

    std::istringstream in(text);
    CvxMatrixXd matrix = before;
    std::vector<std::string> names;
    readTextMatrix(in, matrix, names, data[0] % 3);
    FUZZ_CHECK(matrix.size() <= maxDataElements);
    return 0;
}
