/*
 * Takes rotation and translation matrices from two input pins and stores them in the properties
 * that hold the cube's pose. processData drops a matrix of the wrong shape or with non-finite
 * elements before it touches a property, whereas the validators on the same properties throw. The
 * properties set up in the constructor share one change callback, and _inProcessData mutes it
 * during a tick, so that new input asks for a PoseChanged update alone.
 */
#include "Bench/CubePanel.h"

#include "Bench/CubeGraphicPanelView.h"
#include "Bench/RangeSetting.h"

#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>

#include <initializer_list>
#include <string>

namespace Bench
{

namespace
{

using Callback = Weft::Core::AbstractProperty::ChangeCallback;
using MatrixValidator = Weft::Core::ValueProperty<CvxMatrixXd>::Validator;

// Answers without throwing, so a bad matrix on a pin can be skipped; requireShape is the
// counterpart that throws.
bool isPose(const CvxMatrixXd& value, Eigen::Index rows, Eigen::Index cols)
{
    return value.rows() == rows && value.cols() == cols && value.allFinite();
}

// The view's maths is fixed-size: another shape must never reach it.
void requireShape(const CvxMatrixXd& value, const char* name, Eigen::Index rows, Eigen::Index cols)
{
    if (value.rows() != rows || value.cols() != cols)
        throw Poco::RangeException(std::string("Property '") + name + "' must be a " +
                                   std::to_string(rows) + " x " + std::to_string(cols) + " matrix");
    if (!value.allFinite())
        throw Poco::RangeException(std::string("Property '") + name + "' must hold finite numbers");
}

void validateRotation(const CvxMatrixXd& value)
{
    requireShape(value, "Rotation", 3, 3);
}

// Accepts the 3 x 1 column only, so processData has to turn a 1 x 3 row before it sets the
// property.
void validateTranslation(const CvxMatrixXd& value)
{
    requireShape(value, "Translation", 3, 1);
}

} // namespace

CubePanel::CubePanel(const std::string& name) : TimerPanelBase(name, 50)
{
    _wireframe.set(false);
    _showAxis.set(true);
    _showGrid.set(false);
    initRange(_scale, 0.01, 100.0, 4.0);
    initRange(_floorLevel, -30, 30, -5);
    initRange(_floorSize, 1, 19, 5);
    // The validator looks at shape and finiteness, not at orthogonality, so the all-zero start
    // value is a legal one.
    _rotation.set(CvxMatrixXd::Zero(3, 3));
    _rotation.setSerializable(false);
    _rotation.setValidator(MatrixValidator(&validateRotation));
    _translation.set(CvxMatrixXd::Zero(3, 1));
    _translation.setSerializable(false);
    _translation.setValidator(MatrixValidator(&validateTranslation));
    _autoColors.set(true);
    // Installed after the start values, so setting those does not run onAutoSettingChanged.
    const Callback callback(this, &CubePanel::onAutoSettingChanged);
    for (const Weft::Core::AbstractProperty* property :
         std::initializer_list<const Weft::Core::AbstractProperty*>{
             &_wireframe, &_showAxis, &_showGrid, &_scale, &_floorLevel, &_floorSize, &_rotation,
             &_translation, &_autoColors, &_colors})
        property->setCallback(callback);
    // Start state that fits the values above: the grid is off and automatic colours are on, so
    // neither the floor settings nor the colours can be edited.
    _floorLevel.setWritable(false);
    _floorSize.setWritable(false);
    _colors.setWritable(false);
    _rotate.setIsBlocking(false);
    _translate.setIsBlocking(false);
    resize(120, 120);
}

CubePanel::~CubePanel() = default;

void CubePanel::processData()
{
    // The former value is restored, not simply false, so a nested call would leave the flag set
    // for the outer one.
    const bool wasInProcessData = _inProcessData;
    _inProcessData = true;
    Util::System::ScopeExit restore([&] { _inProcessData = wasInProcessData; });
    // Poses of another shape or with elements that are no number are dropped.
    if (_rotate.updateData())
    {
        const CvxMatrixXd value = _rotate.data(true);
        if (isPose(value, 3, 3))
        {
            _rotation.set(value);
            updateViews(PoseChanged);
        }
    }
    if (_translate.updateData())
    {
        const CvxMatrixXd value = _translate.data(true);
        if (isPose(value, 1, 3) || isPose(value, 3, 1))
        {
            // A row such as [1 2 3] becomes a column. The explicit CvxMatrixXd gives both arms of
            // the conditional the same type.
            _translation.set(value.rows() == 1 ? CvxMatrixXd(value.transpose()) : value);
            updateViews(PoseChanged);
        }
    }
}

GraphicPanelView* CubePanel::createGraphicView()
{
    return new CubeGraphicPanelView(this, nullptr);
}

// Empties the pins only; _rotation and _translation keep the last pose.
void CubePanel::clearInputs()
{
    _rotate.clearData();
    _translate.clearData();
}

// Derives again which properties can be edited: colours while automatic colours are off, floor
// level and size while the grid shows. It then reports the change to the base class.
void CubePanel::onAutoSettingChanged()
{
    if (_inProcessData)
        return;
    _colors.setWritable(!_autoColors.get());
    const bool grid = _showGrid.get();
    _floorLevel.setWritable(grid);
    _floorSize.setWritable(grid);
    PanelBase::onPropertyChanged();
}

} // namespace Bench
