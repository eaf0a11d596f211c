/*
 * Plays a video file frame by frame onto output pins, and writes incoming images to a video file.
 * Property callbacks only raise flags and lock or unlock settings; processData() acts on the flags
 * in a later pass, and that is where files are opened and frames read or written. The player's
 * switch is both request and state: the block turns it off itself when a file cannot be opened or
 * has ended.
 */
#include "Weft/Blocks/Imaging/VideoFileBlocks.h"

#include "Weft/Blocks/Imaging/ImageFileNames.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/Weft.h"

#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// OpenCV reports the codec as a number in a double, with the first character in the lowest byte:
// 1196444237 is 0x47504A4D and reads "MJPG".
std::string fourccText(double code)
{
    const double truncated = std::trunc(code);
    // Converting a NaN or an out-of-range double to an integer is undefined, so such codes become
    // 0 and give an empty text. Going through the signed type keeps the bit pattern of negative
    // codes.
    const auto bits = std::isfinite(truncated) && std::abs(truncated) < 2147483648.0
                          ? static_cast<std::uint32_t>(static_cast<std::int32_t>(truncated))
                          : 0u;
    std::string text;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const char c = static_cast<char>((bits >> shift) & 0xFF);
        // A zero byte ends the text, which mirrors fourccCode(), where missing characters are zero
        // bytes.
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

long frameDelayMs(long requested)
{
    // A negative request becomes 0, for which processData() does not sleep at all.
    return std::clamp(requested, 0L, maxFrameDelayMs);
}

int fourccCode(const std::string& text)
{
    // The codec dialog "-1" asks for exists only on Windows.
    if (text == "-1")
        return cv::VideoWriter::fourcc('M', 'J', 'P', 'G');
    // Missing characters count as zero bytes.
    std::uint32_t code = 0;
    // Characters after the fourth are ignored, and an empty text gives 0. The cast to unsigned
    // char keeps a character above 127 from being sign-extended over the higher bytes.
    for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 4); ++i)
        code |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return static_cast<int>(code);
}

VideoPlayerBlock::VideoPlayerBlock(const std::string& name, const char* switchName,
                                   const char* fileName)
    : Filter(name, true), _video("video", this), _posMsec("posMsec", this),
      _posNextFrame("posNextFrame", this), _posAviRatio("posAviRatio", this), _fps("FPS", this),
      _fourCC("FourCC", this), _frameNumber("frameNumber", this),
      _switch(switchName, &properties()), _pause("pause", &properties()),
      _oneStep("oneStep", &properties()), _file(fileName, &properties()),
      _delay("delay", &properties()), _capture(openCvVideoSource())
{
    // processData() writes element (0, 0) of these outputs directly, so they need their 1 by 1
    // size from the start.
    for (Core::OutputPin<CvxMatrixXd>* out :
         {&_posMsec, &_posNextFrame, &_posAviRatio, &_fps, &_frameNumber})
        out->data().setZero(1, 1);
    setUpFileName(_file, true, false);
    _file.setFilter("*.avi;*.mp4;*.mpg;*.wmv;*.mpeg");
    _switch.set(false);
    // Keeps the switch out of what is saved, so a stored set-up does not bring it back on.
    _switch.setIsSerializable(false);
    _switch.setCallback(Core::AbstractProperty::ChangeCallback(this, &VideoPlayerBlock::onSwitch));
    _switch.setIsWritable(true);
    _pause.set(false);
    _oneStep.setCallback(Core::AbstractProperty::ChangeCallback(this, &VideoPlayerBlock::onStep));
    _delay.set(0);
    _reopen = false;
}

void VideoPlayerBlock::onSwitch()
{
    // Raised for both directions; processData() reads the switch to decide between opening and
    // releasing. The file name is locked while the switch is on.
    _reopen = true;
    _file.setIsWritable(!_switch.get());
}

void VideoPlayerBlock::onStep()
{
    // Only a flag, so several steps asked for before the next frame is read give one frame.
    _step = true;
}

void VideoPlayerBlock::flushAll()
{
    _video.flush();
    for (Core::OutputPin<CvxMatrixXd>* out :
         {&_posMsec, &_posNextFrame, &_posAviRatio, &_fps, &_frameNumber})
        out->flush();
    _fourCC.flush();
}

void VideoPlayerBlock::processData()
{
    if (_reopen)
    {
        if (_switch.get())
        {
            if (!_capture->open(storedPath(_file.get())))
            {
                // Turning the switch off runs onSwitch(), which raises _reopen again; the flag is
                // therefore cleared after it, or the next pass would do a needless release. The -1
                // in FPS marks the failed open, and only that pin is flushed.
                _switch.set(false);
                _fps.data()(0, 0) = -1.0;
                _fps.flush();
                _reopen = false;
                return;
            }
        }
        else
            _capture->release();
        _reopen = false;
    }
    if (!_capture->isOpened())
        return;
    // A pause leaves the file open at its position; a requested step lets one frame through.
    if (_pause.get() && !_step)
        return;
    // Cleared before the read, so the step is spent even when the file turns out to have ended.
    _step = false;
    CvMatDeriv_3_1_0& frame = writable(_video);
    _capture->read(frame);
    // The end of the file, or a frame that cannot be read: the switch's
    // callback asks the next pass to release. The outputs keep what they sent.
    if (frame.rows == 0)
    {
        _switch.set(false);
        return;
    }
    // Asked for after the read, so the frame position is that of the frame to come, as the pin's
    // name says.
    _posMsec.data()(0, 0) = _capture->get(cv::CAP_PROP_POS_MSEC);
    _posNextFrame.data()(0, 0) = _capture->get(cv::CAP_PROP_POS_FRAMES);
    _posAviRatio.data()(0, 0) = _capture->get(cv::CAP_PROP_POS_AVI_RATIO);
    _fps.data()(0, 0) = _capture->get(cv::CAP_PROP_FPS);
    _frameNumber.data()(0, 0) = _capture->get(cv::CAP_PROP_FRAME_COUNT);
    _fourCC.setData(fourccText(_capture->get(cv::CAP_PROP_FOURCC)));
    flushAll();
    // The wait holds up the thread that runs this pass, and comes on top of the time spent reading
    // the frame.
    const long delay = frameDelayMs(_delay.get());
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

} // namespace Imaging

FilterImagingPlayVideo::FilterImagingPlayVideo(const std::string& name)
    : VideoPlayerBlock(name, "Connected", "load_file")
{
}

FilterImagingReplayVideo::FilterImagingReplayVideo(const std::string& name)
    : VideoPlayerBlock(name, "Replay", "Load File")
{
}

FilterImagingSaveVideo::FilterImagingSaveVideo(const std::string& name)
    : Filter(name, true), _in("in", this), _connected("Connected", &properties()),
      _sizeX("sizeX", &properties()), _sizeY("sizeY", &properties()),
      _fpsSetting("FPS", &properties()), _fourcc("FOURCC", &properties()),
      _saveFile("SaveFile", &properties()), _writer(Imaging::openCvVideoSink())
{
    _connected.set(false);
    _connected.setIsSerializable(false);
    _connected.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingSaveVideo::onWriterSettings));
    _sizeX.set(640);
    _sizeY.set(480);
    _fpsSetting.set(30.0);
    _fourcc.set("MJPG");
    Imaging::setUpFileName(_saveFile, false, false);
    _saveFile.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingSaveVideo::onWriterSettings));
    _reopen = false;
}

// The file is complete only once the writer is released.
FilterImagingSaveVideo::~FilterImagingSaveVideo()
{
    _writer->release();
}

void FilterImagingSaveVideo::onWriterSettings()
{
    // A change of the switch or of the file name asks for a reopen. The settings are locked while
    // connected because the writer takes them only when it is opened.
    _reopen = true;
    const bool connected = _connected.get();
    _fourcc.setIsWritable(!connected);
    _sizeX.setIsWritable(!connected);
    _sizeY.setIsWritable(!connected);
    _fpsSetting.setIsWritable(!connected);
    _saveFile.setIsWritable(!connected);
}

void FilterImagingSaveVideo::reopen()
{
    if (_connected.get())
    {
        const std::string fourcc = _fourcc.get();
        if (fourcc == "-1")
            Core::Weft::log().information()
                << "[" << getName() << "] FOURCC -1 chooses no codec here: writing MJPG";
        _writer->open(Imaging::storedPath(_saveFile.get()), Imaging::fourccCode(fourcc),
                      _fpsSetting.get(), cv::Size(_sizeX.get(), _sizeY.get()), true);
        // Records that an open was tried, not that it worked; processData() asks the writer itself
        // about the latter.
        _opened = true;
    }
    else
    {
        _writer->release();
        _opened = false;
    }
    _reopen = false;
}

void FilterImagingSaveVideo::processData()
{
    // Without a new image nothing further happens, not even a pending reopen. Switching off thus
    // closes the file when the next image arrives, or else in the destructor.
    if (!_in.updateData())
        return;
    if (_reopen)
        reopen();
    if (!_opened || !_writer->isOpened())
        return;
    _writer->write(_in.data(true));
}

} // namespace Blocks
} // namespace Weft
