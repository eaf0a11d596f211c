// Files for the image and video file tests: a temporary folder, and 24-bit
// BMP files written and read by the test itself, so that what OpenCV reads
// and writes is checked against an encoder and decoder of its own.
#pragma once

#include <Poco/TemporaryFile.h>

#include <opencv2/core.hpp>

#include <string>

namespace ImagingTest
{

// Removed with everything in it when it goes.
class TempFolder
{
public:
    TempFolder();
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    Poco::TemporaryFile _folder;
    std::string _path;
};

// An 8-bit, three-channel image (blue, green, red) as an uncompressed BMP file.
void writeBmp(const std::string& file, const cv::Mat& image);
// The same back; an empty image when the file is missing or not such a BMP.
cv::Mat readBmp(const std::string& file);

bool fileExists(const std::string& file);

} // namespace ImagingTest
