// Calibrates a three-axis sensor continuously: each sample updates a running
// ellipsoid fit, solved again after every sample. Outputs are pushed in every
// pass ("ForceFlush") or after a success or a "Flush"; until then the
// results wait in the block, since readers in the flow hold the outputs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/OnlineMerayoComputer.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>

namespace Weft
{
namespace Blocks
{

class FilterOnlineMerayo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterOnlineMerayo)
    explicit FilterOnlineMerayo(const std::string& name);
    void processData() override;

private:
    // Take an initial gain or offset when armed; a value arriving disarmed
    // is dropped, so the pin re-arms once it is quiet.
    void readInitial(Core::InputPin<CvxMatrixXd>& pin, bool& armed, Eigen::Index rows,
                     Eigen::Index cols, CvxMatrixXd& pending);
    void update();
    // Run under the disabler lock; the next pass acts on them.
    void onFlushCommand() { _flushRequested = true; }
    void onResetCommand() { _resetRequested = true; }
    void pushAll();
    void pushDiagnostic(double time);

    Core::InputPin<CvxMatrixXd> _input;
    Core::InputPin<CvxMatrixXd> _initGain;
    Core::InputPin<CvxMatrixXd> _initOffset;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _gain;
    Core::OutputPin<CvxMatrixXd> _offset;
    Core::OutputPin<CvxMatrixXd> _singularValue;
    Core::OutputPin<CvxMatrixXd> _vectorP;
    Core::OutputPin<CvxMatrixXd> _corrMatrix;
    Core::OutputPin<CvxMatrixXd> _diagnostic;
    Core::RangeProperty<double> _forgettingFactor;
    Core::RangeProperty<double> _saturationMin;
    Core::RangeProperty<double> _saturationMax;
    Core::RangeProperty<double> _minDistance;
    Core::ValueProperty<bool> _forceFlush;
    Core::ValueProperty<bool> _crossAxisCalib;
    Core::CommandProperty _flush;
    Core::CommandProperty _reset;

    OnlineMerayoComputer _computer;
    // The values of the next push, in the outputs' order.
    CvxMatrixXd _pendingGain;
    CvxMatrixXd _pendingOffset;
    CvxMatrixXd _pendingSingularValue;
    CvxMatrixXd _pendingVectorP;
    CvxMatrixXd _pendingCorrMatrix;
    double _pendingDiagnostic = 15;
    // Set by the commands from another thread under the disabler lock.
    std::atomic<bool> _resetRequested{false};
    std::atomic<bool> _flushRequested{false};
    bool _gainArmed = true;
    bool _offsetArmed = true;
};

} // namespace Blocks
} // namespace Weft
