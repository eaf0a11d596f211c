/*
 * Reads frames from a video device and sends each one with the device's frame rate and position.
 * Changing a property never touches the device directly: the callback raises _reconnect, and the
 * next processData opens or releases the device before it reads. _isOpen keeps the outcome, so
 * nothing is sent while the device is closed.
 */
#include "Weft/Blocks/Imaging/CameraBlock.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/Weft.h"

#include <opencv2/videoio.hpp>

namespace Weft
{
namespace Blocks
{

// Takes ownership of capture, which must not be null.
FilterImagingCamera::FilterImagingCamera(const std::string& name,
                                         std::unique_ptr<Imaging::VideoSource> capture)
    : Filter(name, true), _out("out", this), _fps("FPS", this), _posMsec("posMsec", this),
      _connected("Connected", &properties()), _cameraId("camera_id", &properties()),
      _frameRate("frame_rate", &properties()), _width("width", &properties()),
      _height("height", &properties()), _capture(std::move(capture))
{
    _fps.data().setZero(1, 1);
    _posMsec.data().setZero(1, 1);
    _connected.set(false);
    _connected.setIsSerializable(false);
    _connected.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingCamera::onSettings));
    _cameraId.setMinimum(0);
    _cameraId.setMaximum(99);
    _cameraId.setStep(1);
    _cameraId.set(0);
    _frameRate.set(0.0);
    _frameRate.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingCamera::onSettings));
    for (const Core::RangeProperty<int>* size : {&_width, &_height})
    {
        size->setMinimum(0);
        size->setMaximum(10000);
        size->setStep(1);
        size->set(0);
    }
    // Clears whatever the setup above may have raised, so a new block has no reconnection pending.
    _reconnect = false;
}

// Locks the device settings while connected, since they are read only when the device is opened.
void FilterImagingCamera::onSettings()
{
    _reconnect = true;
    const bool connected = _connected.get();
    _cameraId.setIsWritable(!connected);
    _frameRate.setIsWritable(!connected);
    _width.setIsWritable(!connected);
    _height.setIsWritable(!connected);
}

void FilterImagingCamera::reconnect()
{
    if (!_connected.get())
    {
        _capture->release();
        _reconnect = false;
        _isOpen = false;
        return;
    }
    const int device = _cameraId.get();
    _capture->open(device, cv::CAP_V4L2);
    // Zero means "leave the device's own value", here and for the height and rate. The requests
    // follow open because they apply to an opened device.
    if (const int width = _width.get())
        _capture->set(cv::CAP_PROP_FRAME_WIDTH, width);
    if (const int height = _height.get())
        _capture->set(cv::CAP_PROP_FRAME_HEIGHT, height);
    const double rate = _frameRate.get();
    if (!(rate == 0.0))
        _capture->set(cv::CAP_PROP_FPS, rate);
    _isOpen = _capture->isOpened();
    if (!_isOpen)
    {
        // Reported as it is, not left "Connected".
        Core::Weft::log().warning() << "[" << getName() << "] cannot open the camera " << device;
        _connected.set(false);
    }
    // Must come last: setting _connected to false above runs onSettings, which raises the flag
    // again, and the next call would reconnect once more.
    _reconnect = false;
}

void FilterImagingCamera::processData()
{
    if (_reconnect)
        reconnect();
    if (!_isOpen)
        return;
    _capture->read(Imaging::writable(_out));
    _out.flush();
    _fps.data()(0, 0) = _capture->get(cv::CAP_PROP_FPS);
    _fps.flush();
    _posMsec.data()(0, 0) = _capture->get(cv::CAP_PROP_POS_MSEC);
    _posMsec.flush();
}

} // namespace Blocks
} // namespace Weft
