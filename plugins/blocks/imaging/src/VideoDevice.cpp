/*
 * Puts OpenCV's video capture and writer behind the VideoSource and VideoSink interfaces. Each
 * adapter owns one OpenCV object, forwards every call to it and passes its answer back unchanged.
 * The two factory functions are the way to reach the adapters, and give the caller sole ownership
 * of one with nothing opened yet.
 */
#include "Weft/Blocks/Imaging/VideoDevice.h"

#include <opencv2/videoio.hpp>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

namespace
{

class OpenCvVideoSource : public VideoSource
{
public:
    bool open(int device, int api) override { return _capture.open(device, api); }
    bool open(const std::string& file) override { return _capture.open(file); }
    bool isOpened() const override { return _capture.isOpened(); }
    bool set(int property, double value) override { return _capture.set(property, value); }
    double get(int property) const override { return _capture.get(property); }
    // At the end of a file OpenCV returns false and leaves the frame empty, so callers can test
    // either.
    bool read(cv::OutputArray frame) override { return _capture.read(frame); }
    void release() override { _capture.release(); }

private:
    cv::VideoCapture _capture;
};

class OpenCvVideoSink : public VideoSink
{
public:
    bool open(const std::string& file, int fourcc, double fps, cv::Size size, bool colour) override
    {
        return _writer.open(file, fourcc, fps, size, colour);
    }
    bool isOpened() const override { return _writer.isOpened(); }
    void write(const cv::Mat& image) override { _writer.write(image); }
    void release() override { _writer.release(); }

private:
    cv::VideoWriter _writer;
};

} // namespace

std::unique_ptr<VideoSource> openCvVideoSource()
{
    return std::make_unique<OpenCvVideoSource>();
}

std::unique_ptr<VideoSink> openCvVideoSink()
{
    return std::make_unique<OpenCvVideoSink>();
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
