#include "Weft/Blocks/IoFile/FilterRecordImmediate.h"

#include "Weft/Blocks/BlockLog.h"

#include <Poco/Exception.h>

#include <fstream>

namespace Weft
{
namespace Blocks
{

FilterRecordImmediate::FilterRecordImmediate(const std::string& name)
    : Filter(name, true), _in("in", this), _fileName("File Name", &properties()),
      _record("Record", &properties()), _autoIncrement("Auto Increment Index", &properties()),
      _fileIndex("File Index", &properties()), _recordNow("Record Now", &properties()),
      _precision("Double Precision", &properties()), _suffix("suffix", &properties())
{
    _fileName.setFilter("*");
    _fileName.setIsOutput(true);
    _fileName.setExpandVariables(true);
    _record.set(false);
    _autoIncrement.set(true);
    _fileIndex.setMinimum(0);
    _fileIndex.setMaximum(10000000);
    _fileIndex.setStep(1);
    _fileIndex.set(0);
    _recordNow.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordImmediate::onRecordNow));
    _precision.setMinimum(0);
    _precision.setMaximum(20);
    _precision.setStep(1);
    _precision.set(6);
}

void FilterRecordImmediate::processData()
{
    if (!_record.get() || !_in.updateData())
        return;
    _lastTime = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    try
    {
        writeSnapshot(value);
    }
    catch (const Poco::RangeException& e)
    {
        // Left alone, it would end the flow's worker.
        logBlockError(*this, "no snapshot: " + e.displayText());
    }
}

void FilterRecordImmediate::onRecordNow()
{
    if (!_in.forceUpdateNewData())
        return;
    // The value stays current: a pass with "Record" on writes it once more.
    writeSnapshot(_in.data(false));
}

void FilterRecordImmediate::writeSnapshot(const CvxMatrixXd& value)
{
    const std::string suffix = _suffix.get();
    const int index = _fileIndex.get();
    const std::string path = _fileName.get() + "_" + suffix + "_" + std::to_string(index) + ".xls";
    // Advanced before the file opens, so a refused index leaves the file as it was.
    if (_autoIncrement.get())
        _fileIndex.set(index + 1);
    std::ofstream file(path, std::ios::out);
    if (!file.is_open())
    {
        logBlockError(*this, "cannot open the snapshot file '" + path + "'");
        return;
    }
    file << value.format(Eigen::IOFormat(_precision.get(), 0, " ", "\n", "", "", "", ""));
    file.close();
    if (file.fail())
        logBlockError(*this, "the snapshot file '" + path + "' could not be written completely");
}

} // namespace Blocks
} // namespace Weft
