// Images as text, for the panel feeder's image blocks and the tests that
// build their images with OpenCV: "rows cols type values...", the type an
// OpenCV type code (depth and channels) and the values row by row, channel
// by channel. Header only: only what includes it links OpenCV.
#pragma once

#include <opencv2/core.hpp>

#include <Poco/Exception.h>

#include <locale>
#include <sstream>
#include <string>

namespace Bench
{
namespace Testing
{

inline std::string imageText(const cv::Mat& image)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);
    out << image.rows << " " << image.cols << " " << image.type();
    cv::Mat values;
    image.convertTo(values, CV_64F);
    for (int r = 0; r < values.rows; ++r)
        for (int c = 0; c < values.cols * values.channels(); ++c)
            out << " " << values.ptr<double>(r)[c];
    return out.str();
}

inline cv::Mat imageFromText(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int rows = 0;
    int cols = 0;
    int type = 0;
    if (!(in >> rows >> cols >> type) || rows < 0 || cols < 0 || rows * 1LL * cols > 1 << 24)
        throw Poco::DataFormatException("Bad image text", text);
    const int channels = CV_MAT_CN(type);
    cv::Mat values(rows, cols, CV_MAKETYPE(CV_64F, channels));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols * channels; ++c)
            if (!(in >> values.ptr<double>(r)[c]))
                throw Poco::DataFormatException("Too few image values", text);
    cv::Mat image;
    values.convertTo(image, CV_MAT_DEPTH(type));
    return image;
}

} // namespace Testing
} // namespace Bench
