#include "Weft/Blocks/SignalProcessing/IirDesignerBlock.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/DegenerateDesign.h"
#include "Weft/Blocks/SignalProcessing/ResetInput.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// "Mode" index to band type; the label order is the flow file format.
const std::uint32_t bandTypes[] = {IirLowPass, IirHighPass, IirBandPass, IirBandStop};

} // namespace

IirDesignerBlock::IirDesignerBlock(const std::string& name, const Edge& lowEdge,
                                   const Edge& highEdge)
    : Filter(name, true), _in("in", this), _resetIn("reset", this), _out("out", this),
      _gain("gain", this), _coeffs("coeffs", this), _mode("Mode", &properties()),
      _order("Order", &properties()), _lowEdge(lowEdge.name, &properties()),
      _highEdge(highEdge.name, &properties())
{
    _resetIn.setIsBlocking(false);
    _gain.data().setZero(1, 1);
    for (const char* label : {"LowPass", "HighPass", "BandPass", "BandStop"})
        _mode.addChoice(label);
    _mode.set(0);
    setRange(_order, 1, 10, 1, 1);
    setRange(_lowEdge, lowEdge.minimum, lowEdge.maximum, lowEdge.step, lowEdge.value);
    setRange(_highEdge, highEdge.minimum, highEdge.maximum, highEdge.step, highEdge.value);
    // Only the band modes have an upper edge.
    _highEdge.setWritable(false);

    _mode.setCallback(Callback(this, &IirDesignerBlock::onModeChanged));
    redesignOnChange(_order);
    _lowEdge.setCallback(Callback(this, &IirDesignerBlock::onLowEdgeChanged));
    _highEdge.setCallback(Callback(this, &IirDesignerBlock::onHighEdgeChanged));
}

void IirDesignerBlock::redesignOnChange(const Core::AbstractProperty& property)
{
    property.setCallback(Callback(this, &IirDesignerBlock::onDesignChanged));
}

void IirDesignerBlock::resetOnCommand(const Core::CommandProperty& reset)
{
    reset.setCallback(Callback(this, &IirDesignerBlock::onReset));
}

void IirDesignerBlock::onModeChanged()
{
    const bool band = _mode.get() >= 2;
    _highEdge.setWritable(band);
    if (band && _highEdge.get() < _lowEdge.get())
        _highEdge.set(_lowEdge.get());
    _designRequested = true;
}

void IirDesignerBlock::onLowEdgeChanged()
{
    if (_highEdge.isWritable() && _highEdge.get() < _lowEdge.get())
        _highEdge.set(_lowEdge.get());
    _designRequested = true;
}

void IirDesignerBlock::onHighEdgeChanged()
{
    if (_lowEdge.get() > _highEdge.get())
        _lowEdge.set(_highEdge.get());
    _designRequested = true;
}

void IirDesignerBlock::processData()
{
    if (takeResetRequest(_resetIn))
        _resetRequested = true;
    if (_designRequested)
    {
        const unsigned mode = std::min<unsigned>(_mode.get(), 3);
        const double lowEdge = _lowEdge.get();
        const double highEdge = _highEdge.get();
        const auto order = static_cast<std::uint32_t>(_order.get());
        // A new design starts from a zero state, which covers a reset.
        setDesign(bandTypes[mode], order, lowEdge, highEdge);
    }
    else if (_resetRequested)
        designer().reset(0, 0);
    _resetRequested = false;

    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& input = _in.data(true);
    if (input.size() == 0)
        return;
    designer().filter(input);
    if (_designRequested)
    {
        publishDesign();
        _designRequested = false;
        reportDegenerateDesign(*this, designer());
    }
    _out.data() = designer().getOutput();
    _out.flush(when);
}

void IirDesignerBlock::publishDesign()
{
    const IirDesigner& design = designer();
    const std::vector<double> b = design.getXCoefficients();
    const std::vector<double> a = design.getYCoefficients();
    CvxMatrixXd& coeffs = _coeffs.data();
    coeffs.setZero(2, static_cast<Eigen::Index>(std::max(b.size(), a.size())));
    for (std::size_t k = 0; k < b.size(); ++k)
        coeffs(0, static_cast<Eigen::Index>(k)) = b[k];
    for (std::size_t k = 0; k < a.size(); ++k)
        coeffs(1, static_cast<Eigen::Index>(k)) = a[k];
    _gain.data().setConstant(1, 1, design.getGain());
    _gain.flush();
    _coeffs.flush();
}

} // namespace Blocks
} // namespace Weft
