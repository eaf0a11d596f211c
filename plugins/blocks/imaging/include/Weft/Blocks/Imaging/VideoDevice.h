// The video capture and writer operations the camera and video blocks use,
// behind a small interface so that tests can stand in for a camera. The
// real ones are OpenCV's cv::VideoCapture and cv::VideoWriter.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

class VideoSource
{
public:
    virtual ~VideoSource() = default;
    // A camera by device number on an OpenCV back end (cv::CAP_V4L2, ...).
    virtual bool open(int device, int api) = 0;
    virtual bool open(const std::string& file) = 0;
    virtual bool isOpened() const = 0;
    // OpenCV's capture property numbers (cv::CAP_PROP_FPS, ...).
    virtual bool set(int property, double value) = 0;
    virtual double get(int property) const = 0;
    // The next frame into frame; false at the end or on a failure.
    virtual bool read(cv::OutputArray frame) = 0;
    virtual void release() = 0;
};

class VideoSink
{
public:
    virtual ~VideoSink() = default;
    virtual bool open(const std::string& file, int fourcc, double fps, cv::Size size,
                      bool colour) = 0;
    virtual bool isOpened() const = 0;
    virtual void write(const cv::Mat& image) = 0;
    virtual void release() = 0;
};

std::unique_ptr<VideoSource> openCvVideoSource();
std::unique_ptr<VideoSink> openCvVideoSink();

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
