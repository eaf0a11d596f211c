// What the three signal-processing plug-ins register, and how they describe
// themselves.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"

#include "Weft/Core/PluginMetaData.h"

#include <gtest/gtest.h>

namespace
{

// Loads the three plug-ins one after another and compares what each reports about itself with a
// literal name, version, build date and list of block types. The lists are the contract: adding,
// renaming or removing a block type means editing the matching list here. The first two harnesses
// live in their own scopes, while the third stays for the closing platform check.
TEST(SignalProcessingPluginsTest, registerTheirBlockTypesInOrder)
{
    {
        // The braces end this harness, and with it its hold on the plug-in, before the next one is
        // created.
        BlockTest::BlockHarness internal("WeftPluginSignalProcessingInternal-1.3.3");
        // The names are sorted without regard to case: FilterFastFourierTransform precedes
        // FilterFFT, and FilterButterworth_v2 precedes FilterButterworthV2, where a plain byte
        // comparison would swap both pairs. The three Butterworth spellings are separate types. A
        // new type goes in at its place in this order.
        BlockTest::expectPluginDescription(internal, {"SignalProcessingInternal",
                                                      "1.3.3",
                                                      "Fri 06/23/2017",
                                                      {"FilterAbsoluteErode",
                                                       "FilterBandPass",
                                                       "FilterBessel",
                                                       "FilterBlackmanWindow",
                                                       "FilterButterworth",
                                                       "FilterButterworth_v2",
                                                       "FilterButterworthV2",
                                                       "FilterChebyshev",
                                                       "FilterDeadband",
                                                       "FilterDerivate",
                                                       "FilterDiscarder",
                                                       "FilterEdge",
                                                       "FilterEllipticV1",
                                                       "FilterFastFourierTransform",
                                                       "FilterFFT",
                                                       "FilterFlagStatic",
                                                       "FilterFrequency",
                                                       "FilterFunctionGenerator",
                                                       "FilterGain",
                                                       "FilterGaussianWhiteNoiseGenerator",
                                                       "FilterHammingWindow",
                                                       "FilterHanningWindow",
                                                       "FilterHysteresis",
                                                       "FilterIIR",
                                                       "FilterInvGain",
                                                       "FilterPeriodCounter",
                                                       "FilterRelativeErode",
                                                       "FilterRemoveStill",
                                                       "FilterResample",
                                                       "FilterSaturationDetector",
                                                       "FilterSmartSaturationDetector",
                                                       "FilterSphericalFiltering",
                                                       "FilterThreshold",
                                                       "FilterThresholdLeveler",
                                                       "FilterWFLC"}});
    }
    {
        // The version is part of the name to load and is repeated in the description below, so a
        // new version changes both strings.
        BlockTest::BlockHarness publicPlugin("WeftPluginSignalProcessing-1.3.3");
        // FilterButterworthFilter is a different type name from the FilterButterworth of the
        // internal plug-in.
        BlockTest::expectPluginDescription(
            publicPlugin, {"SignalProcessing",
                           "1.3.3",
                           "Fri 06/23/2017",
                           {"FilterButterworthFilter", "FilterDecimator", "FilterWaveGenerator"}});
    }
    BlockTest::BlockHarness embeddable("WeftPluginSignalProcessingEmbeddable-1.3.3");
    // These types start with "Block" and not "Filter", so the edge and Fourier blocks share no
    // type name with their internal counterparts.
    BlockTest::expectPluginDescription(embeddable, {"SignalProcessingEmbeddable",
                                                    "1.3.3",
                                                    "Fri 06/23/2017",
                                                    {"BlockEdge", "BlockFastFourierTransform"}});
    // The platform is read from this plug-in only, and the fixed string ties the test to a Linux
    // build.
    EXPECT_EQ("linux", embeddable.getMetaData().getPlatform());
}

} // namespace
