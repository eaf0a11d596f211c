#include "Weft/Blocks/IoFile/FilterAutoRecord.h"

#include "Weft/Blocks/IoFile/RecordLine.h"

namespace Weft
{
namespace Blocks
{

FilterAutoRecord::FilterAutoRecord(const std::string& name)
    : FilterRecord(name), _activate("activatePin", this), _autoRecord("AutoRecord", &properties())
{
    _autoRecord.set(false);
}

void FilterAutoRecord::processData()
{
    // Both values are taken in the same pass, or neither.
    if (!_in.updateData() || !_activate.updateData())
        return;
    if (!_record.get())
        return;
    _lastTime = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    const CvxMatrixXd& activation = _activate.data(true);
    if (value.size() == 0)
        return;
    switchFile(activation);
    if (!isFileOpen())
        return;
    _file << recordElements(value, _precision.get(), true);
    if (_saveTicks.get())
        _file << recordTime(_lastTime, 3);
    _file << "\n";
    checkWritten();
}

void FilterAutoRecord::switchFile(const CvxMatrixXd& activation)
{
    if (!_autoRecord.get())
    {
        _fileIndex = 0;
        return;
    }
    if (activation.size() > 0 && activation(0, 0) == 1.0)
    {
        if (_openedForActivation)
            return;
        _openedForActivation = true;
        // The plain file of "Record" closes first, so the numbered file can open.
        if (!openFile(_fileName.get() + "_" + std::to_string(_fileIndex)))
            _record.set(false);
        return;
    }
    _openedForActivation = false;
    if (isFileOpen())
    {
        ++_fileIndex;
        closeFile();
    }
}

} // namespace Blocks
} // namespace Weft
