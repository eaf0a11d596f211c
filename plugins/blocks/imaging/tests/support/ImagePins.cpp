/*
 * Lets a test feed and watch the image pins of a block. The ImagePins constructor links a source
 * to each image input and an ImageRecorder to each image output; feed() queues an image, a harness
 * pass runs the block, and output() or outputs() read what the recorder kept. The maps own these
 * helper filters while the flow uses them, so the destructor has to extract them. The free
 * functions build images from numbers, turn them back and compare them.
 */
#include "ImagingTest/ImagePins.h"

#include "BlockTest/PassTable.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PinType.h"

#include <Poco/Exception.h>

namespace ImagingTest
{

const char* const Plugin = "WeftPluginImaging-0.2.0";

// Keeps, for every pass, what its input received.
class ImageRecorder : public Weft::Core::Filter
{
public:
    explicit ImageRecorder(const std::string& name) : Filter(name, true), in("in", this) {}
    const char* getType() const override { return "TestImageRecorder"; }

    void processData() override
    {
        // A pass without data adds an empty entry, so history keeps one entry a pass and output()
        // can tell silence from an older image.
        if (!in.updateData())
        {
            history.emplace_back();
            return;
        }
        const double time = in.getWhen();
        const cv::Mat& image = in.data(true);
        // The clone keeps the pixels as sent even if the buffer is reused; the address beside it
        // still shows which buffer was sent.
        history.push_back(ImageSample{time, image.clone(), image.data});
    }

    ImageInputPin in;
    std::vector<ImageOutput> history;
};

namespace
{

bool isImagePin(const Weft::Core::Pin& pin)
{
    return pin.getType() == Weft::Core::pinTypeName<CvMatDeriv_3_1_0>();
}

} // namespace

ImagePins::ImagePins(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block)
    : _harness(harness), _block(block.getName())
{
    Weft::Core::Filter& filter = block.filter();
    for (const auto& entry : filter.getInputPins())
    {
        if (!isImagePin(*entry.second))
            continue;
        auto source = std::make_unique<BlockTest::Source<CvMatDeriv_3_1_0>>("image." + _block +
                                                                            "." + entry.first);
        harness.getFlow().injectFilter(*source);
        source->out.addTarget(*entry.second);
        _sources[entry.first] = std::move(source);
    }
    for (const auto& entry : filter.getOutputPins())
    {
        if (!isImagePin(*entry.second))
            continue;
        auto recorder =
            std::make_unique<ImageRecorder>("recordImage." + _block + "." + entry.first);
        harness.getFlow().injectFilter(*recorder);
        entry.second->addTarget(recorder->in);
        _recorders[entry.first] = std::move(recorder);
    }
}

ImagePins::~ImagePins()
{
    // The maps free the filters only after this body has run, so the flow has to let go of them
    // here.
    for (auto& entry : _sources)
        _harness.getFlow().extractFilter(*entry.second);
    for (auto& entry : _recorders)
        _harness.getFlow().extractFilter(*entry.second);
}

void ImagePins::feed(const std::string& input, const cv::Mat& image, double time)
{
    auto it = _sources.find(input);
    if (it == _sources.end())
        throw Poco::NotFoundException(_block + " has no image input '" + input + "'");
    it->second->queue(CvMatDeriv_3_1_0(image), time);
}

void ImagePins::unlink(const std::string& input)
{
    auto it = _sources.find(input);
    if (it == _sources.end())
        throw Poco::NotFoundException(_block + " has no image input '" + input + "'");
    // The source stays in the flow and in the map: the destructor still extracts it, and feed()
    // still accepts the name.
    it->second->out.detach();
}

const std::vector<ImageOutput>& ImagePins::outputs(const std::string& pin) const
{
    auto it = _recorders.find(pin);
    if (it == _recorders.end())
        throw Poco::NotFoundException(_block + " has no image output '" + pin + "'");
    return it->second->history;
}

const ImageOutput& ImagePins::output(const std::string& pin) const
{
    // Static, because a reference is returned. A reference into history may dangle once another
    // pass makes the vector grow, so read it before the next pass.
    static const ImageOutput none;
    const auto& history = outputs(pin);
    return history.empty() ? none : history.back();
}

::testing::AssertionResult sameImage(const cv::Mat& expected, const cv::Mat& actual)
{
    if (expected.empty() && actual.empty())
        return ::testing::AssertionSuccess();
    // cv::norm throws on differing sizes or types, so these are compared first.
    if (expected.size != actual.size || expected.type() != actual.type())
        return ::testing::AssertionFailure()
               << "got " << actual.rows << " x " << actual.cols << " of type " << actual.type()
               << ", expected " << expected.rows << " x " << expected.cols << " of type "
               << expected.type();
    if (expected.total() > 0 && cv::norm(expected, actual, cv::NORM_INF) != 0.0)
        return ::testing::AssertionFailure() << "got\n" << actual << "\nexpected\n" << expected;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isImage(const ImageOutput& output, const cv::Mat& expected, double time,
                                   double before, double after)
{
    if (!output)
        return ::testing::AssertionFailure() << "nothing was flushed";
    ::testing::AssertionResult same = sameImage(expected, output->image);
    if (!same)
        return same;
    // Now accepts a time from before to after, both included; another time must match exactly.
    if (time == BlockTest::Now ? (output->time < before || output->time > after)
                               : output->time != time)
        return ::testing::AssertionFailure() << "flushed with time " << output->time;
    return ::testing::AssertionSuccess();
}

cv::Mat image(int rows, int cols, int type, std::initializer_list<double> elements)
{
    // A 2 x 2 CV_8UC3 image needs 12 elements, which go in as a 2 x 6 matrix.
    if (static_cast<int>(elements.size()) != rows * cols * CV_MAT_CN(type))
        throw Poco::InvalidArgumentException("wrong element count");
    return imageOf(BlockTest::matrix(rows, cols * CV_MAT_CN(type), elements), type);
}

cv::Mat imageOf(const CvxMatrixXd& values, int type)
{
    const cv::Mat wrapped(static_cast<int>(values.rows()), static_cast<int>(values.cols()),
                          CV_64FC1, const_cast<double*>(values.data()));
    cv::Mat converted;
    // convertTo rounds and saturates, so 300 becomes 255 in CV_8U, and it fills a buffer of its
    // own that does not depend on values.
    wrapped.convertTo(converted, CV_MAT_DEPTH(type));
    return converted.reshape(CV_MAT_CN(type));
}

CvxMatrixXd valuesOf(const cv::Mat& image)
{
    const cv::Mat flat = image.reshape(1);
    CvxMatrixXd values(flat.rows, flat.cols);
    // Size and type already fit, so convertTo writes straight into values instead of allocating a
    // new buffer.
    cv::Mat wrapped(flat.rows, flat.cols, CV_64FC1, values.data());
    flat.convertTo(wrapped, CV_64F);
    return values;
}

} // namespace ImagingTest
