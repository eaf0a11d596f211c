#include "Weft/Blocks/IoFile/FilterRecord.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/IoFile/RecordLine.h"
#include "Weft/Blocks/NameList.h"

namespace Weft
{
namespace Blocks
{

FilterRecord::FilterRecord(const std::string& name)
    : Filter(name, true), _in("in", this), _fileName("File Name", &properties()),
      _record("Record", &properties()), _saveTicks("Save Ticks", &properties()),
      _precision("Double Precision", &properties()), _columnNamesText("Cols Names", &properties())
{
    _fileName.setFilter("*");
    _fileName.setIsOutput(true);
    _fileName.setExpandVariables(true);
    _record.set(false);
    _record.setIsSerializable(false);
    _record.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterRecord::onRecord));
    _saveTicks.set(false);
    _precision.setMinimum(0);
    _precision.setMaximum(20);
    _precision.setStep(1);
    _precision.set(6);
    _columnNamesText.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecord::onColumnNames));
}

FilterRecord::~FilterRecord()
{
    closeFile();
}

void FilterRecord::processData()
{
    if (!_record.get() || !_file.is_open())
        return;
    if (!_in.updateData())
        return;
    _lastTime = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    if (value.size() == 0)
        return;
    std::string line = recordElements(value, _precision.get(), false);
    if (_saveTicks.get())
        line += "\t" + recordTime(_lastTime, 6);
    writeLine(line);
    checkWritten();
}

void FilterRecord::writeLine(const std::string& line)
{
    _file << line << "\n";
}

bool FilterRecord::openFile(const std::string& path)
{
    closeFile();
    _path = path;
    _file.open(path, std::ios::out);
    if (_file.is_open())
        return true;
    logBlockError(*this, "cannot open the record file '" + path + "'");
    _file.clear();
    return false;
}

void FilterRecord::closeFile()
{
    if (!_file.is_open())
        return;
    const bool failedBefore = _file.fail();
    _file.close();
    if (_file.fail() && !failedBefore)
        logBlockError(*this, "the record file '" + _path + "' could not be written completely");
    _file.clear();
}

void FilterRecord::checkWritten()
{
    if (_file.good())
        return;
    logBlockError(*this, "cannot write to the record file '" + _path + "'; recording stopped");
    _record.set(false);
}

void FilterRecord::onRecord()
{
    if (!_record.get())
    {
        closeFile();
        setSettingsWritable(true);
        return;
    }
    setSettingsWritable(false);
    if (!openFile(_fileName.get()))
    {
        _record.set(false);
        return;
    }
    if (_columnNames.empty())
        return;
    std::string header;
    for (const std::string& name : _columnNames)
        header += name + "\t";
    if (_saveTicks.get())
        header += "timestamp";
    writeLine(header);
    checkWritten();
}

void FilterRecord::onColumnNames()
{
    _columnNames = splitNames(_columnNamesText.get());
}

void FilterRecord::setSettingsWritable(bool writable)
{
    _fileName.setIsWritable(writable);
    _saveTicks.setIsWritable(writable);
    _precision.setIsWritable(writable);
}

} // namespace Blocks
} // namespace Weft
