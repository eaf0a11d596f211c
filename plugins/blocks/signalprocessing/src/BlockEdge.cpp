/*
 * Feeds scalar input to an edge detector and sends 1.0 or 0.0 whenever the detector marks its
 * result valid. The detector state is shared by initialise, which sets it up from the properties,
 * and processData, which steps it.
 */
#include "Weft/Blocks/SignalProcessing/BlockEdge.h"

#include "Weft/Blocks/BlockLog.h"

namespace Weft
{
namespace Blocks
{

BlockEdge::BlockEdge(const std::string& name)
    : Filter(name, true), _input("input", this), _edge("edge", this), _mode("mode", &properties()),
      _threshold("threshold", &properties()), _impulse("impulse", &properties()),
      _reset("reset", &properties())
{
    _mode.addChoice(kRisingEdge, "rising edge");
    _mode.addChoice(kFallingEdge, "falling edge");
    _mode.addChoice(kBothEdges, "both edges");
    _mode.setKey(kRisingEdge);
    _threshold.set(1.0);
    _impulse.set(true);
    initialise();
    // Attached after the defaults are set and the first initialise has run, so those calls cannot
    // trigger it.
    const Core::AbstractProperty::ChangeCallback initialiseCallback(this, &BlockEdge::initialise);
    _reset.setCallback(initialiseCallback);
    _mode.setCallback(initialiseCallback);
    _threshold.setCallback(initialiseCallback);
    _impulse.setCallback(initialiseCallback);
}

void BlockEdge::initialise()
{
    // get() is the position among the choices; the detector takes the key stored there.
    const int mode = _mode.getKeys()[_mode.get()];
    edgeDetectorInit(&_state, mode, static_cast<float>(_threshold.get()), _impulse.get() ? 1 : 0);
}

void BlockEdge::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& input = _input.data(true);
    // Any other shape is consumed and dropped without a log entry.
    if (input.rows() != 1 || input.cols() != 1)
        return;
    // Narrowed like the threshold, so 1.00000001 meets a threshold of 1.0 as equal.
    _inputBuffer[0] = static_cast<float>(input(0, 0));
    std::uint8_t valid = 0;
    if (edgeDetectorStep(&_state, _inputBuffer[0], _outputBuffer, &valid) != 0)
    {
        logBlockError(*this, "Unkown error");
        return;
    }
    if (!valid)
        return;
    _edge.data() = CvxMatrixXd::Constant(1, 1, _outputBuffer[0] ? 1.0 : 0.0);
    _edge.flush();
}

} // namespace Blocks
} // namespace Weft
