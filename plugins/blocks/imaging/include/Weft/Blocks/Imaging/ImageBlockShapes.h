// The shapes most imaging blocks share, so that a block of one of them only
// says how it computes: one image in and one out, two images in and one
// image out, two images in and one number out. Each shape runs the common
// pass: take every input, compute, flush what was computed.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"

#include <optional>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// One image in, one image out ("in" and "out" unless named otherwise).
class ImageToImageBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit ImageToImageBlock(const std::string& name, const char* in = "in",
                               const char* out = "out");
    // Writes the result for image into out; false when there is nothing to send.
    virtual bool compute(const cv::Mat& image, ImageOutputPin& out) = 0;

private:
    ImageInputPin _in;
    ImageOutputPin _out;
};

// The names of a two-operand block's pins.
struct OperandPins
{
    const char* first;
    const char* second;
    const char* out;
};

const OperandPins inMatPins = {"inMat1", "inMat2", "outMat"};
const OperandPins inABPins = {"inA", "inB", "out"};

// Two images in, one image out.
class TwoImageBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    TwoImageBlock(const std::string& name, const OperandPins& pins);
    virtual bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) = 0;

private:
    ImageInputPin _first;
    ImageInputPin _second;
    ImageOutputPin _out;
};

// Two images "inMat1" and "inMat2" in, one number out on the 1 x 1 matrix
// "similarity".
class SimilarityBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit SimilarityBlock(const std::string& name);
    // Nothing: the pair is dropped without a result.
    virtual std::optional<double> measure(const cv::Mat& first, const cv::Mat& second) = 0;

private:
    ImageInputPin _first;
    ImageInputPin _second;
    Core::OutputPin<CvxMatrixXd> _similarity;
};

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
