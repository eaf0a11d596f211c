// Records one-row values in memory while a control input or a property says
// so, and sends every recorded row at once as one matrix when the recording
// ends; reports the size of the recording as it grows.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterRecordInMemory : public Core::Filter
{
public:
    // Label order is the flow file format.
    enum Mode
    {
        RecordOnUp,
        Impulse
    };

    // The most elements (rows x width) a recording may hold: 512 MiB of doubles.
    static constexpr std::int64_t sMaxElements = std::int64_t(1) << 26;

    explicit FilterRecordInMemory(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRecordInMemory)
    void processData() override;

private:
    // Both run with the flow paused and only set a request for the next pass.
    void onReset() { _resetRequest = true; }
    void onCancel() { _cancelRequest = true; }
    void onRecord();

    void startRecording();
    void stopRecording(double when);
    // Forgets the rows and makes width the width of the next ones.
    void clearAll(Eigen::Index width);
    // Stores row, or voids the recording when it cannot; returns the row count.
    std::int64_t store(const CvxMatrixXd& row, int maxRows);
    void voidForMemory(const char* reason);
    // The recorded rows, one after the other, into "out"; false when out of memory.
    bool concatenate();

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _rec;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::InputPin<CvxMatrixXd> _cancelIn;
    Core::OutputPin<CvxMatrixXd> _recordSize;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::CommandProperty _reset;
    Core::CommandProperty _cancel;
    Core::RangeProperty<int> _maxRows;
    Core::EnumProperty<std::string> _mode;
    Core::ValueProperty<bool> _record;

    // Recording state, touched by passes only (the requests also by the
    // commands, which run with the flow paused).
    std::vector<CvxMatrixXd> _blocks;
    // Rows per block: 256, fewer only for rows so wide that 256 of them pass
    // the element limit.
    Eigen::Index _blockRows = 256;
    // Width of the rows in the blocks; -1 before the first row.
    Eigen::Index _width = -1;
    // Rows used in the last block; -1 without a block.
    Eigen::Index _index = -1;
    bool _recording = false;
    bool _resetRequest = false;
    bool _overflow = false;
    bool _cancelRequest = false;
};

} // namespace Blocks
} // namespace Weft
