/*
 * Checks that the links of a block come back after its pins were destroyed and made again while a
 * ScopedLinkSaver was alive. The saver is built while the links still exist and restores them in
 * its destructor, finding the blocks through a finder. The tests therefore change pins in an inner
 * scope and look at the result after it closes. A link that cannot be restored shows up as a log
 * entry, which the fixture captures, and not as an exception.
 */
#include "PinTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ScopedLinkSaver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Weft::Core;
using PinTest::Block;
using PinTest::Flow;

namespace
{

// A block whose pins can be dropped and made again, as a block does when it
// is reconfigured.
struct Rebuildable : Block
{
    explicit Rebuildable(const std::string& name) : Block(name) { makePins(); }
    void makePins()
    {
        in = std::make_unique<InputPin<int>>("in", this);
        out = std::make_unique<OutputPin<int>>("out", this);
    }
    // Destroying a pin also ends its links, so the pin at the other end stays but is no longer
    // attached to it.
    void dropPins()
    {
        in.reset();
        out.reset();
    }
    std::unique_ptr<InputPin<int>> in;
    std::unique_ptr<OutputPin<int>> out;
};

// F: src -> block -> dst;  G: far <- block (asynchronous, other flow).
struct SaverFixture : ::testing::Test
{
    Flow f{"F"}, g{"G"};
    Rebuildable src{"Src"}, block{"Block"}, dst{"Dst"}, far{"Far"};
    PinTest::Finder finder{{&f, &g}};
    PinTest::LogCapture log;

    void SetUp() override
    {
        for (Rebuildable* b : {&src, &block, &dst})
            f.addToLayout(b);
        // far goes into the second flow, so block.out has one target in its own flow and one
        // outside it.
        g.addToLayout(&far);
        src.out->addTarget(*block.in);
        block.out->addTarget(*dst.in);
        block.out->addTarget(*far.in);
    }
};

TEST_F(SaverFixture, RestoresLinksOfRecreatedPins)
{
    {
        ScopedLinkSaver saver(block, false, finder);
        block.dropPins();
        // Proves that the links are really gone; otherwise the checks after the scope could pass
        // on links that were never cut.
        ASSERT_FALSE(src.out->isAttached());
        ASSERT_FALSE(f.getLayout().hasEdge(&src, &block));
        block.makePins();
    }
    EXPECT_EQ(block.in->getSource(), src.out.get());
    EXPECT_EQ(dst.in->getSource(), block.out.get());
    EXPECT_EQ(far.in->getSource(), block.out.get());
    // Decided afresh: inside the flow synchronous again, across flows not.
    EXPECT_TRUE(block.in->getIsSynchronous());
    EXPECT_TRUE(f.getLayout().hasEdge(&src, &block));
    EXPECT_TRUE(f.getLayout().hasEdge(&block, &dst));
    EXPECT_FALSE(far.in->getIsSynchronous());
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(SaverFixture, LinksThatStillExistAreLeftAlone)
{
    {
        ScopedLinkSaver saver(block, false, finder);
    }
    // Still two targets and one edge: the saver did not link a second time what was already
    // linked.
    EXPECT_EQ(block.out->getTargets().size(), 2u);
    EXPECT_EQ(f.getLayout().getEdgeCount(&src, &block), 1);
}

TEST_F(SaverFixture, VanishedEndsAreSkippedAndLogged)
{
    {
        ScopedLinkSaver saver(block, false, finder);
        block.dropPins();
        f.removeFromLayout(&src); // the source block is gone
        src.dropPins();
        block.makePins();
    }
    EXPECT_FALSE(block.in->isAttached());
    // The lost input link does not stop the outputs: both targets are linked again, and only the
    // input side logs an entry.
    EXPECT_EQ(block.out->getTargets().size(), 2u);
    const auto texts = log.texts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(texts[0].rfind("Restore input links - NotFoundException: ", 0), 0u) << texts[0];
}

TEST_F(SaverFixture, MissingTargetSkipsTheRestOfThatOutput)
{
    {
        ScopedLinkSaver saver(block, false, finder);
        block.dropPins();
        // dst stays in its flow and loses only its pins; a missing pin is reported as
        // NotFoundException, like a missing block.
        dst.dropPins();
        block.makePins();
    }
    EXPECT_TRUE(block.in->isAttached());
    const auto texts = log.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Restore output links - NotFoundException: ", 0), 0u) << texts[0];
}

TEST_F(SaverFixture, ChangedPinTypeIsLoggedNotThrown)
{
    // Declared outside the inner scope so that the new pin still exists when the saver's
    // destructor looks for it and when the checks run.
    std::unique_ptr<InputPin<double>> changed;
    {
        ScopedLinkSaver saver(block, false, finder);
        block.in.reset();
        changed = std::make_unique<InputPin<double>>("in", &block);
    }
    EXPECT_FALSE(changed->isAttached());
    const auto texts = log.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Restore input links - DataFormatException: ", 0), 0u) << texts[0];
}

TEST_F(SaverFixture, DefaultFinderRestoresWhileAnExceptionUnwinds)
{
    // With neither a finder argument nor a default finder the constructor throws.
    EXPECT_THROW(ScopedLinkSaver(block, false), Poco::IllegalStateException);
    ScopedLinkSaver::setDefaultFinder(&finder);
    try
    {
        ScopedLinkSaver saver(block, false);
        block.dropPins();
        block.makePins();
        // Leaving the try block destroys the saver during unwinding, so the links are restored
        // although the reload failed.
        throw std::runtime_error("reload failed");
    }
    catch (const std::runtime_error&)
    {
    }
    // The default is static and points into this fixture, so it is cleared before the finder is
    // destroyed.
    ScopedLinkSaver::setDefaultFinder(nullptr);
    EXPECT_EQ(block.in->getSource(), src.out.get());
    EXPECT_EQ(block.out->getTargets().size(), 2u);
}

TEST(ScopedLinkSaverTest, PinManagerOutsideFlowsIsRefused)
{
    // This block was never added to a flow, and the constructor already refuses it.
    Block loose("Loose");
    PinTest::Finder finder{{}};
    EXPECT_THROW(ScopedLinkSaver(loose, false, finder), Poco::IllegalStateException);
}

} // namespace
