// The value type of image pins: an OpenCV matrix in a class of its own, so
// that image pins link only to image pins. Copies share the pixels (OpenCV's
// reference-counted buffer); only an explicit clone copies them. The name
// keeps the version the pin type was first made for: it is the pin type
// text that flows store and compare.
#pragma once

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <opencv2/core/mat.hpp>

class CvMatDeriv_3_1_0 : public cv::Mat
{
public:
    using cv::Mat::Mat;

    CvMatDeriv_3_1_0() = default;
    // Shares the matrix's pixels.
    CvMatDeriv_3_1_0(const cv::Mat& matrix) : cv::Mat(matrix) {}
    CvMatDeriv_3_1_0& operator=(const cv::Mat& matrix)
    {
        cv::Mat::operator=(matrix);
        return *this;
    }
};

using ImageInputPin = Weft::Core::InputPin<CvMatDeriv_3_1_0>;
using ImageOutputPin = Weft::Core::OutputPin<CvMatDeriv_3_1_0>;
