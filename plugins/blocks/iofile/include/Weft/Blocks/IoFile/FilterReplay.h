// Replays a text matrix file held in memory: while "Connected" is on, each
// pass outputs the next row, paced by a fixed delay or by the differences of
// a ticks column, and loops at the end with "AutoReplay".
//
// Property callbacks run under the flow's lock, so they never overlap a pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PacedWait.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterReplay : public Core::Filter
{
public:
    explicit FilterReplay(const std::string& name);

    WEFT_BLOCK_TYPE(FilterReplay)
    void processData() override;

private:
    void onLoadFile();
    void onIgnoreFirstLines();
    void onConnected();
    void onWaitTicks();
    void onForceTicks();

    // The pause before the current row, in whole milliseconds.
    std::int64_t pauseMs() const;
    void outputRow();
    void restart();
    void setControlsWritable(bool writable);
    void setOutputWidth(Eigen::Index width);
    static void forceValue(const Core::ValueProperty<bool>& property, bool value);

    Core::OutputPin<CvxMatrixXd> _out;
    Core::FileNameProperty _loadFile;
    Core::ValueProperty<bool> _connected;
    Core::ValueProperty<bool> _autoReplay;
    Core::ValueProperty<bool> _forceTicks;
    Core::ValueProperty<bool> _waitTicks;
    Core::RangeProperty<int> _sampleDelay;
    Core::RangeProperty<int> _ignoreFirstLines;

    CvxMatrixXd _data;
    // Columns output: all, or all but the forced ticks column.
    Eigen::Index _width = 0;
    Eigen::Index _ticksColumn = -1;
    // The last column paces in place of the file's ticks column.
    bool _ticksForced = false;
    Eigen::Index _row = 0;
    double _clock = 0.0;
    bool _loaded = false;
    PacedWait _wait;
};

} // namespace Blocks
} // namespace Weft
