// "Cube": the attitude of a device as a coloured cube in perspective, turned
// by the 3 x 3 rotation on "Rotate" and moved by the 1 x 3 translation on
// "Translate". "Rotation" and "Translation" hold the last pose and are not
// saved. GUI thread only.
#pragma once

#include "Bench/TimerPanelBase.h"
#include "QtUtil/ColorText.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <QColor>

namespace Bench
{

class CubePanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Cube";
    static constexpr unsigned PoseChanged = 0x1;

    explicit CubePanel(const std::string& name);
    ~CubePanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override;

private:
    friend class CubeGraphicPanelView;

    void onAutoSettingChanged();

    Weft::Core::InputPin<CvxMatrixXd> _rotate{"Rotate", this};
    Weft::Core::InputPin<CvxMatrixXd> _translate{"Translate", this};
    Weft::Core::ValueProperty<bool> _wireframe{"Wireframe", &properties()};
    Weft::Core::ValueProperty<bool> _showAxis{"ShowAxis", &properties()};
    Weft::Core::ValueProperty<bool> _showGrid{"ShowGrid", &properties()};
    Weft::Core::RangeProperty<double> _scale{"Scale", &properties()};
    Weft::Core::RangeProperty<int> _floorLevel{"FloorLevel", &properties()};
    Weft::Core::RangeProperty<int> _floorSize{"FloorSize", &properties()};
    Weft::Core::ValueProperty<CvxMatrixXd> _rotation{"Rotation", &properties()};
    Weft::Core::ValueProperty<CvxMatrixXd> _translation{"Translation", &properties()};
    Weft::Core::ValueProperty<bool> _autoColors{"AutoColors", &properties()};
    Weft::Core::VectorProperty<QColor> _colors{"Colors", &properties()};
    bool _inProcessData = false;
};

} // namespace Bench
