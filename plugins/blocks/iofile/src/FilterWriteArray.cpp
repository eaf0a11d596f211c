#include "Weft/Blocks/IoFile/FilterWriteArray.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/IoFile/TextMatrix.h"

namespace Weft
{
namespace Blocks
{

FilterWriteArray::FilterWriteArray(const std::string& name)
    : Filter(name, true), _in("array", this), _fileName("filename", &properties()),
      _autoOpen("autoOpen", &properties()), _open("open", &properties()),
      _states(*this, _fileName, _autoOpen, _open)
{
    _states.connect();
    _fileName.setIsOutput(true);
}

void FilterWriteArray::processData()
{
    // While closed the value waits in the pin for the next opening.
    if (!_in.updateData() || !_open.get())
        return;
    _lastTime = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    const std::string path = _fileName.get();
    if (!saveTextMatrix(path, value, {}))
        logBlockError(*this, "cannot write the array file '" + path + "'; the matrix is dropped");
    // One matrix per opening.
    _open.set(false);
}

} // namespace Blocks
} // namespace Weft
