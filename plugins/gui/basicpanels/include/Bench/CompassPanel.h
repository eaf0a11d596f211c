// "Compass": a needle over a compass dial turned by the heading on its input,
// in degrees or radians ("UnitAngle"). "Angle" holds the heading wrapped into
// one turn; it is not saved. GUI thread only.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/InputPin.h"

namespace Bench
{

class CompassPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Compass";

    enum AngleUnit
    {
        Degree,
        Radian
    };

    explicit CompassPanel(const std::string& name);
    ~CompassPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override { _input.clearData(); }

    // The needle's turn, clockwise from north.
    double getHeadingDegrees() const;

private:
    void onUnitAngleChanged();
    void onAngleChanged();
    void validateAngle(const double& angle);

    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    Weft::Core::EnumEnumProperty<AngleUnit, std::string> _unitAngle{"UnitAngle", &properties()};
    Weft::Core::ValueProperty<double> _angle{"Angle", &properties()};
    AngleUnit _shownUnit = Degree; // the unit Angle is in

    // Set while an Angle change wraps the angle, for every compass.
    static bool _bWrapping;
};

} // namespace Bench
