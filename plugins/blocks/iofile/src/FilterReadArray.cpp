#include "Weft/Blocks/IoFile/FilterReadArray.h"

#include "Weft/Blocks/IoFile/TextMatrix.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

#include <fstream>
#include <vector>

namespace Weft
{
namespace Blocks
{

FilterReadArray::FilterReadArray(const std::string& name)
    : Filter(name, true), _out("array", this), _fileName("filename", &properties()),
      _autoOpen("autoOpen", &properties()), _open("open", &properties()),
      _states(*this, _fileName, _autoOpen, _open)
{
    _states.connect();
    _fileName.setIsInput(true);
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterReadArray::onOpen));
}

void FilterReadArray::processData()
{
    if (_open.get())
        _out.flush();
}

void FilterReadArray::onOpen(const bool& open)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (!open)
        return;
    const std::string path = _fileName.get();
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        throw Poco::OpenFileException(path);
    CvxMatrixXd matrix;
    std::vector<std::string> names;
    if (!readTextMatrix(file, matrix, names, 0, path))
        throw Poco::DataFormatException("Not a text matrix: " + path);
    // A file of names only leaves the matrix sent before.
    if (matrix.size() > 0)
        _out.setData(matrix);
}

} // namespace Blocks
} // namespace Weft
