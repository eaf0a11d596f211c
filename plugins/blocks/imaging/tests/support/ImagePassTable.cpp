/*
 * Runs tables of image test cases against blocks. For each case runImageCases() creates the block,
 * links image pins to it, applies the properties and works through the passes: settings, commands,
 * feeds, one harness pass, checks. An expectation goes to checkImageExpect() or
 * checkMatrixExpect() as isImageExpect() decides. The block lives for the whole case, so a pass
 * can depend on those before it.
 */
#include "ImagingTest/ImagePassTable.h"

namespace ImagingTest
{

namespace
{

void checkImageExpect(const ImagePins& images, const ImageExpect& expect, double before,
                      double after)
{
    const ImageOutput& output = images.output(expect.pin);
    if (!expect.value)
    {
        // The text after << is evaluated only on failure, that is when output holds a value, so
        // the dereferences are valid.
        EXPECT_FALSE(output.has_value()) << "flushed at " << output->time << ":\n" << output->image;
        return;
    }
    EXPECT_TRUE(isImage(output, std::get<cv::Mat>(*expect.value), expect.time, before, after));
}

void checkMatrixExpect(const BlockTest::TestedBlock& block, const ImageExpect& expect,
                       double before, double after, const BlockTest::Match& match)
{
    BlockTest::Expect matrixExpect{expect.pin, std::nullopt, expect.time};
    if (expect.value)
        matrixExpect.value = std::get<CvxMatrixXd>(*expect.value);
    BlockTest::checkExpect(block, matrixExpect, before, after, match);
}

bool isImageExpect(const ImageExpect& expect, const ImagePins& images)
{
    // A value shows its kind by its type. Without one the pin name must decide: outputs() throws
    // for a pin that has no image recorder, and that pin is then checked as a matrix.
    if (expect.value)
        return std::holds_alternative<cv::Mat>(*expect.value);
    try
    {
        images.outputs(expect.pin);
        return true;
    }
    catch (const Poco::NotFoundException&)
    {
        return false;
    }
}

} // namespace

void runImageCases(BlockTest::BlockHarness& harness, const std::vector<ImageCase>& cases,
                   const BlockTest::Match& match)
{
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.name);
        BlockTest::TestedBlock& block = harness.create(c.type, c.name);
        {
            // The inner scope destroys the pins, and so takes their filters out of the flow,
            // before the block is destroyed.
            ImagePins images(harness, block);
            // The constructor has just linked the image inputs, so unlinking must come after it.
            for (const std::string& input : c.unlinked)
                images.unlink(input);
            for (const auto& property : c.properties)
                block.set(property.first, property.second);
            int index = 0;
            for (const ImagePass& pass : c.passes)
            {
                SCOPED_TRACE("pass " + std::to_string(++index));
                for (const auto& setting : pass.settings)
                    block.set(setting.first, setting.second);
                for (const std::string& command : pass.commands)
                    block.command(command);
                for (const ImageFeed& feed : pass.feeds)
                {
                    if (std::holds_alternative<cv::Mat>(feed.value))
                        images.feed(feed.pin, std::get<cv::Mat>(feed.value), feed.time);
                    else
                        block.feed(feed.pin, std::get<CvxMatrixXd>(feed.value), feed.time);
                }
                // The two clock readings bracket the pass and give the window for outputs expected
                // at time Now.
                const double before = BlockTest::engineNow();
                harness.pass();
                const double after = BlockTest::engineNow();
                for (const ImageExpect& expect : pass.expects)
                {
                    SCOPED_TRACE("output " + expect.pin);
                    if (isImageExpect(expect, images))
                        checkImageExpect(images, expect, before, after);
                    else
                        checkMatrixExpect(block, expect, before, after, match);
                }
            }
        }
        harness.destroy(block);
    }
}

} // namespace ImagingTest
