// Video files: played frame by frame with the capture's position, rate and
// codec, and written from the images received.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/VideoDevice.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// The longest wait after a frame: the wait holds the flow's lock.
const long maxFrameDelayMs = 5000;

// The wait after a frame for the "delay" asked: 0 to maxFrameDelayMs.
long frameDelayMs(long requested);

// "XVID" from the code made of X, V, I and D, lowest byte first.
std::string fourccText(double code);
// The code of a four-character text; "-1" stands for MJPG here.
int fourccCode(const std::string& text);

// Plays the file named by its file property while its switch is set.
class VideoPlayerBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    VideoPlayerBlock(const std::string& name, const char* switchName, const char* fileName);

private:
    void onSwitch();
    void onStep();
    void flushAll();

    ImageOutputPin _video;
    Core::OutputPin<CvxMatrixXd> _posMsec;
    Core::OutputPin<CvxMatrixXd> _posNextFrame;
    Core::OutputPin<CvxMatrixXd> _posAviRatio;
    Core::OutputPin<CvxMatrixXd> _fps;
    Core::OutputPin<std::string> _fourCC;
    Core::OutputPin<CvxMatrixXd> _frameNumber;
    Core::ValueProperty<bool> _switch;
    Core::ValueProperty<bool> _pause;
    Core::CommandProperty _oneStep;
    Core::FileNameProperty _file;
    Core::ValueProperty<long> _delay;
    std::unique_ptr<VideoSource> _capture;
    // Both set on the setting thread while the flow is held.
    bool _reopen = false;
    bool _step = false;
};

} // namespace Imaging

class FilterImagingPlayVideo : public Imaging::VideoPlayerBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingPlayVideo)
    explicit FilterImagingPlayVideo(const std::string& name);
};

// The player with its switch named "Replay" and its file "Load File".
class FilterImagingReplayVideo : public Imaging::VideoPlayerBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingReplayVideo)
    explicit FilterImagingReplayVideo(const std::string& name);
};

// Appends the images received to a video file while "Connected".
class FilterImagingSaveVideo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSaveVideo)
    explicit FilterImagingSaveVideo(const std::string& name);
    ~FilterImagingSaveVideo() override;
    void processData() override;

private:
    void onWriterSettings();
    void reopen();

    ImageInputPin _in;
    Core::ValueProperty<bool> _connected;
    Core::ValueProperty<int> _sizeX;
    Core::ValueProperty<int> _sizeY;
    Core::ValueProperty<double> _fpsSetting;
    Core::ValueProperty<std::string> _fourcc;
    Core::FileNameProperty _saveFile;
    std::unique_ptr<Imaging::VideoSink> _writer;
    bool _opened = false;
    // Set on the setting thread while the flow is held.
    bool _reopen = false;
};

} // namespace Blocks
} // namespace Weft
