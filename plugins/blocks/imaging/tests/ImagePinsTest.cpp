// Images on pins: shared between blocks, never copied by the pins, and
// linked only to image pins.
#include "ImagingTest/ImagePins.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PinType.h"

#include <gtest/gtest.h>

namespace
{

// Pins of every kind, and what its image input showed in its last pass.
class PinProbe : public Weft::Core::Filter
{
public:
    explicit PinProbe(const std::string& name)
        : Filter(name, true), image("image", this), matrix("matrix", this), text("text", this),
          imageOut("imageOut", this), matrixOut("matrixOut", this)
    {
    }
    const char* getType() const override { return "TestPinProbe"; }
    void processData() override
    {
        // A pass without a new image leaves kept and the flag as the last pass set them.
        if (!image.updateData())
            return;
        // Passing true consumes the value. The assignment copies the matrix header, so kept holds
        // a counted reference to the sender's pixels.
        kept = image.data(true);
        // A second request in the same pass, after the value has been consumed.
        updatedAfterConsume = image.updateData();
    }

    ImageInputPin image;
    Weft::Core::InputPin<CvxMatrixXd> matrix;
    Weft::Core::InputPin<std::string> text;
    ImageOutputPin imageOut;
    Weft::Core::OutputPin<CvxMatrixXd> matrixOut;
    // A header sharing the received pixels.
    CvMatDeriv_3_1_0 kept;
    // Starts true, so a test expecting false also fails when no image ever reached processData().
    bool updatedAfterConsume = true;
};

TEST(ImagePinsTest, TypeTextIsTheClassName)
{
    EXPECT_EQ("CvMatDeriv_3_1_0", Weft::Core::pinTypeName<CvMatDeriv_3_1_0>());
}

TEST(ImagePinsTest, ImageCrossesBlocksWithoutAPixelCopy)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingIdentity");
    ImagingTest::ImagePins images(harness, block);
    const cv::Mat frame(480, 640, CV_8UC3, cv::Scalar(1, 2, 3));
    images.feed("in", frame, 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    // Equal data pointers show that input pin, block and output pin all passed on the same buffer;
    // equal pixels alone would also fit a copy.
    EXPECT_EQ(frame.data, images.output("out")->data);
}

TEST(ImagePinsTest, TwoReadersShareOneBufferThatOutlivesEither)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    Weft::Core::FilterManager& flow = harness.getFlow();
    PinProbe producer("producer"), first("first"), second("second");
    for (PinProbe* probe : {&producer, &first, &second})
        flow.injectFilter(*probe);
    producer.imageOut.addTarget(first.image);
    producer.imageOut.addTarget(second.image);

    // The image is made in the pin's own matrix, and flush() then sends it with time 1.0.
    producer.imageOut.data().create(4, 4, CV_8UC1);
    producer.imageOut.data().setTo(9);
    producer.imageOut.flush(1.0);
    flow.processOne();
    ASSERT_NE(nullptr, first.kept.data);
    EXPECT_EQ(first.kept.data, second.kept.data);
    EXPECT_EQ(producer.imageOut.data().data, first.kept.data);

    // With the producer's and the first reader's references released, the second reader has to
    // keep the pixels alive by itself.
    producer.imageOut.data().release();
    first.kept.release();
    ASSERT_NE(nullptr, second.kept.data);
    EXPECT_EQ(0.0, cv::norm(second.kept, cv::Mat(4, 4, CV_8UC1, cv::Scalar(9)), cv::NORM_INF));
    // A count of 1 means that kept is the last owner: a reference still held by any pin would make
    // it 2 or more.
    EXPECT_EQ(1, second.kept.u->refcount);
    // The probes are locals declared after the harness and so die before it; they are taken out of
    // the flow while they still exist.
    for (PinProbe* probe : {&producer, &first, &second})
        flow.extractFilter(*probe);
}

TEST(ImagePinsTest, ConsumedValueIsNotReadAgainInThePass)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    Weft::Core::FilterManager& flow = harness.getFlow();
    PinProbe producer("producer"), reader("reader");
    flow.injectFilter(producer);
    flow.injectFilter(reader);
    producer.imageOut.addTarget(reader.image);
    // The matrix sent is still empty. That is enough here, as the flag turns false only after a
    // first updateData() has succeeded.
    producer.imageOut.flush(1.0);
    flow.processOne();
    EXPECT_FALSE(reader.updatedAfterConsume);
    flow.extractFilter(producer);
    flow.extractFilter(reader);
}

TEST(ImagePinsTest, ImagePinsLinkOnlyToImagePins)
{
    // No harness or flow is needed, because addTarget() itself compares the pin types and throws.
    PinProbe a("a"), b("b");
    EXPECT_THROW(a.imageOut.addTarget(b.matrix), Poco::DataFormatException);
    EXPECT_THROW(a.imageOut.addTarget(b.text), Poco::DataFormatException);
    EXPECT_THROW(a.matrixOut.addTarget(b.image), Poco::DataFormatException);
    EXPECT_NO_THROW(a.imageOut.addTarget(b.image));
}

} // namespace
