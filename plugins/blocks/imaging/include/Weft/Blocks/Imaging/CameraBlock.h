// The live image source: a camera opened with the "Connected" switch, one
// frame read per pass.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/VideoDevice.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>

namespace Weft
{
namespace Blocks
{

class FilterImagingCamera : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCamera)
    explicit FilterImagingCamera(
        const std::string& name,
        std::unique_ptr<Imaging::VideoSource> capture = Imaging::openCvVideoSource());
    void processData() override;

private:
    // Runs inside the setter of "Connected" or "frame_rate": only asks the
    // next pass to reconnect, and locks the capture settings while connected.
    void onSettings();
    void reconnect();

    ImageOutputPin _out;
    Core::OutputPin<CvxMatrixXd> _fps;
    Core::OutputPin<CvxMatrixXd> _posMsec;
    Core::ValueProperty<bool> _connected;
    Core::RangeProperty<int> _cameraId;
    Core::ValueProperty<double> _frameRate;
    Core::RangeProperty<int> _width;
    Core::RangeProperty<int> _height;
    std::unique_ptr<Imaging::VideoSource> _capture;
    bool _isOpen = false;
    // Set on the setting thread while the flow is held.
    bool _reconnect = false;
};

} // namespace Blocks
} // namespace Weft
