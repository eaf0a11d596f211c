#include "Weft/Blocks/SignalProcessing/FilterSphericalFiltering.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/ResetInput.h"

namespace Weft
{
namespace Blocks
{

FilterSphericalFiltering::FilterSphericalFiltering(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _gyro("3g", this),
      _magPerturbedIn("isMagPerturbed", this), _cutOffIn("Fc (optional)", this),
      _resetIn("reset", this), _accFiltered("3a_filtered", this), _magFiltered("3m_filtered", this),
      _accEarth("3a_Terre", this), _magEarth("3m_Terre", this),
      _accEarthFiltered("3a_Terrefiltered", this), _magEarthFiltered("3m_Terrefiltered", this),
      _rotation("Rot_Gyro", this), _cutOffOut("Fc", this), _residuals("Temp", this),
      _frequency("Frequency", &properties()), _reset("Reset", &properties()),
      _useTimestamp("Use Timestamp", &properties()), _filterGain("Filter Gain", &properties()),
      _lambdaGain("Lambda Gain", &properties())
{
    setRange(_frequency, 0.1, 10000.0, 0.1, 100.0);
    _useTimestamp.set(false);
    _filterGain.set(0.001);
    setRange(_lambdaGain, 0.0, 1000000.0, 0.001, 0.7);
    const Core::AbstractProperty::ChangeCallback changed(
        this, &FilterSphericalFiltering::onParametersChanged);
    _frequency.setCallback(changed);
    _filterGain.setCallback(changed);
    _lambdaGain.setCallback(changed);
    _reset.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterSphericalFiltering::onReset));
    _acc.setIsBlocking(false);
    _mag.setIsBlocking(false);
    _resetIn.setIsBlocking(false);
}

bool FilterSphericalFiltering::takeCutOffs(CvxMatrixXd& cutOffs)
{
    if (!_cutOffIn.updateData())
        return false;
    const CvxMatrixXd& value = _cutOffIn.data(true);
    if (value.size() == 1)
        cutOffs = CvxMatrixXd::Constant(1, 2, value(0, 0));
    else if (value.size() == 2)
        cutOffs = Eigen::Map<const CvxMatrixXd>(value.data(), 1, 2);
    else
        return false;
    return true;
}

void FilterSphericalFiltering::processData()
{
    if (takeResetRequest(_resetIn))
        _resetRequested = true;
    // The flag holds for the pass that brings it only.
    _magPerturbed = takeResetRequest(_magPerturbedIn);
    CvxMatrixXd cutOffs;
    const bool cutOffsGiven = takeCutOffs(cutOffs);
    if (_resetRequested)
    {
        _state.reset();
        _parametersChanged = true;
        _resetRequested = false;
    }
    double lambda = -1.0;
    if (_parametersChanged)
    {
        if (!_useTimestamp.get())
            _state.setDefaultPeriod(1.0 / _frequency.get());
        _state.setFilterGain(_filterGain.get());
        lambda = _lambdaGain.get();
        _parametersChanged = false;
    }

    if (!_gyro.updateData())
        return;
    const double time = _gyro.getWhen();
    double dt = -1.0;
    if (_lastTime >= 0.0)
        dt = time - _lastTime;
    _lastTime = time;
    const CvxMatrixXd gyro = _gyro.data(true);
    if (gyro.size() != 3)
        return;
    CvxMatrixXd acc;
    CvxMatrixXd mag;
    if (_acc.updateData())
        acc = _acc.data(true);
    if (_mag.updateData())
        mag = _mag.data(true);

    _state.compute(gyro, acc.size() == 3 ? &acc : nullptr, mag.size() == 3 ? &mag : nullptr,
                   {_accFiltered.data(), _magFiltered.data(), _accEarth.data(), _magEarth.data(),
                    _accEarthFiltered.data(), _magEarthFiltered.data()},
                   dt, lambda, _magPerturbed, cutOffsGiven ? &cutOffs : nullptr);
    _rotation.data() = _state.getRotation();
    _cutOffOut.data() = _state.getCutOff();
    _residuals.data() = _state.getResidualHistory();
    for (Core::OutputPin<CvxMatrixXd>* output :
         {&_accFiltered, &_magFiltered, &_accEarth, &_magEarth, &_accEarthFiltered,
          &_magEarthFiltered, &_rotation, &_cutOffOut, &_residuals})
        output->flush(time);
}

} // namespace Blocks
} // namespace Weft
