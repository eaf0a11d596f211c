// Writes the matrices reaching its input to a text file, one tab-separated
// line each, while "Record" is on; the file opens and closes with "Record".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <fstream>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterRecord : public Core::Filter
{
public:
    explicit FilterRecord(const std::string& name);
    ~FilterRecord() override;

    WEFT_BLOCK_TYPE(FilterRecord)
    void processData() override;

    // Writes the line and its line end to the record file.
    virtual void writeLine(const std::string& line);

protected:
    bool isFileOpen() const { return _file.is_open(); }
    // Opens path for writing in place of the record file; false when it
    // cannot, which is logged.
    bool openFile(const std::string& path);
    void closeFile();
    // Switches recording off once the record file refuses a write.
    void checkWritten();

    Core::InputPin<CvxMatrixXd> _in;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _record;
    Core::ValueProperty<bool> _saveTicks;
    Core::RangeProperty<int> _precision;
    Core::ValueProperty<std::string> _columnNamesText;

    std::fstream _file;
    // The time of the last value taken.
    double _lastTime = 0;

private:
    void onRecord();
    void onColumnNames();
    void setSettingsWritable(bool writable);

    std::vector<std::string> _columnNames;
    // The expanded path of the file being recorded.
    std::string _path;
};

} // namespace Blocks
} // namespace Weft
