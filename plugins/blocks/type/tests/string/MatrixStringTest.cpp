// Packing a matrix and a text into one pair value, and unpacking it.
#include "TextRig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace
{

using namespace TextBlocksTest;
using Pair = std::pair<CvxMatrixXd, std::string>;

// Entries count up from 0.5 in storage order, so filled(2, 3) holds 0.5, 1.5 and so on to 5.5. No
// two entries are equal, so a lost, swapped or reordered entry shows up in a plain comparison.
CvxMatrixXd filled(Eigen::Index rows, Eigen::Index cols)
{
    CvxMatrixXd m(rows, cols);
    for (Eigen::Index i = 0; i < m.size(); ++i)
        m.data()[i] = static_cast<double>(i) + 0.5;
    return m;
}

TEST(MatrixStringTest, PacksAMatrixWithTheNextTextUnderTheMatrixStamp)
{
    // Per pass: a matrix and its stamp, a text and its stamp (none: not fed),
    // and the pair expected (its text and stamp).
    struct Step
    {
        // Without a value, no matrix is fed in that pass.
        std::optional<double> matrixTime;
        std::optional<std::pair<std::string, double>> text;
        std::optional<std::pair<std::string, double>> pair;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // The last two cases put an idle pass between the two inputs: whichever comes first must be
    // held across it, and the pair still carries the matrix stamp, as with a matrix at 1.0 and a
    // text at 4.0, which give 1.0.
    const Case cases[] = {
        {"samePass", {{2.0, {{"t", 3.0}}, {{"t", 2.0}}}}},
        {"matrixWaitsForItsText",
         {{1.0, std::nullopt, std::nullopt},
          {std::nullopt, std::nullopt, std::nullopt},
          {std::nullopt, {{"late", 4.0}}, {{"late", 1.0}}}}},
        {"textWaitsForAMatrix",
         {{std::nullopt, {{"early", 1.0}}, std::nullopt},
          {std::nullopt, std::nullopt, std::nullopt},
          {5.0, std::nullopt, {{"early", 5.0}}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps an input left waiting in one case from pairing up in the
        // next.
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterMatrixStringConcatenate");
        PassRecord<Pair> out(rig.sink<Pair>("MatrixString"));
        const CvxMatrixXd m = filled(2, 3);
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE("pass " + std::to_string(i + 1));
            const Step& step = c.steps[i];
            if (step.matrixTime)
                block.feed("Matrix", m, *step.matrixTime);
            if (step.text)
                block.feedText("String", step.text->first, step.text->second);
            rig.harness.pass();
            const auto sent = out.next();
            // Presence is checked first: past this line both optionals are filled or both are
            // empty, so the dereferences below the continue are valid.
            ASSERT_EQ(sent.has_value(), step.pair.has_value());
            if (!sent)
                continue;
            EXPECT_EQ(sent->value.first, m);
            EXPECT_EQ(sent->value.second, step.pair->first);
            EXPECT_EQ(sent->time, step.pair->second);
        }
    }
}

TEST(MatrixStringTest, UnpacksMatrixAndTextWithThePairStamp)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterMatrixStringExtract");
    auto& pairs = rig.source<Pair>("MatrixString");
    pairs.queue({filled(2, 3), ""}, 4.0);
    // The length argument keeps the zero byte; built from the bare literal, the string would end
    // after "a". The 0 x 0 matrix checks that an empty matrix is still sent.
    pairs.queue({CvxMatrixXd(0, 0), std::string("a\0b", 3)}, 5.0);
    // One pass more than there are queued pairs, so that the third can show that nothing is
    // repeated once the source has run dry.
    rig.harness.passes(3);
    const std::vector<BlockTest::PassOutput>& matrices = block.outputs("Matrix");
    const std::vector<BlockTest::TextOutput>& texts = block.textOutputs("String");
    ASSERT_EQ(matrices.size(), 3u);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(matrices[0] && matrices[1] && texts[0] && texts[1]);
    EXPECT_FALSE(matrices[2] || texts[2]);
    EXPECT_EQ(matrices[0]->value, filled(2, 3));
    EXPECT_EQ(matrices[0]->time, 4.0);
    EXPECT_EQ(texts[0]->value, "");
    EXPECT_EQ(texts[0]->time, 4.0);
    EXPECT_EQ(matrices[1]->value.size(), 0);
    EXPECT_EQ(texts[1]->value, std::string("a\0b", 3));
    EXPECT_EQ(texts[1]->time, 5.0);
}

TEST(MatrixStringTest, PairOutputLinksOnlyToPairInputs)
{
    TextRig rig;
    rig.make("FilterMatrixStringConcatenate");
    Sink<CvxMatrixXd> matrixSink("matrixSink");
    // A sink for a bare matrix must be refused although the pair contains one. The check after it
    // makes sure that the refused link does not leave the output half attached.
    EXPECT_THROW(rig.block->getOutputPin("MatrixString").addTarget(matrixSink.in),
                 Poco::DataFormatException);
    EXPECT_FALSE(rig.block->getOutputPin("MatrixString").isAttached());
}

} // namespace
