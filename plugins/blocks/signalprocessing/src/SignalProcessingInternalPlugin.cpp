// The "SignalProcessingInternal" plug-in: the full set of signal-processing
// blocks.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/SignalProcessing/FilterAbsoluteErode.h"
#include "Weft/Blocks/SignalProcessing/FilterBandPass.h"
#include "Weft/Blocks/SignalProcessing/FilterButterworth.h"
#include "Weft/Blocks/SignalProcessing/FilterButterworth_v2.h"
#include "Weft/Blocks/SignalProcessing/FilterDeadband.h"
#include "Weft/Blocks/SignalProcessing/FilterDerivate.h"
#include "Weft/Blocks/SignalProcessing/FilterDiscarder.h"
#include "Weft/Blocks/SignalProcessing/FilterEdge.h"
#include "Weft/Blocks/SignalProcessing/FilterEllipticV1.h"
#include "Weft/Blocks/SignalProcessing/FilterFFT.h"
#include "Weft/Blocks/SignalProcessing/FilterFastFourierTransform.h"
#include "Weft/Blocks/SignalProcessing/FilterFlagStatic.h"
#include "Weft/Blocks/SignalProcessing/FilterFrequency.h"
#include "Weft/Blocks/SignalProcessing/FilterFunctionGenerator.h"
#include "Weft/Blocks/SignalProcessing/FilterGain.h"
#include "Weft/Blocks/SignalProcessing/FilterGaussianWhiteNoiseGenerator.h"
#include "Weft/Blocks/SignalProcessing/FilterHysteresis.h"
#include "Weft/Blocks/SignalProcessing/FilterIIR.h"
#include "Weft/Blocks/SignalProcessing/FilterInvGain.h"
#include "Weft/Blocks/SignalProcessing/FilterPeriodCounter.h"
#include "Weft/Blocks/SignalProcessing/FilterRelativeErode.h"
#include "Weft/Blocks/SignalProcessing/FilterRemoveStill.h"
#include "Weft/Blocks/SignalProcessing/FilterResample.h"
#include "Weft/Blocks/SignalProcessing/FilterSaturationDetector.h"
#include "Weft/Blocks/SignalProcessing/FilterSmartSaturationDetector.h"
#include "Weft/Blocks/SignalProcessing/FilterSphericalFiltering.h"
#include "Weft/Blocks/SignalProcessing/FilterThreshold.h"
#include "Weft/Blocks/SignalProcessing/FilterThresholdLeveler.h"
#include "Weft/Blocks/SignalProcessing/FilterWFLC.h"
#include "Weft/Blocks/SignalProcessing/PrototypeDesignerBlocks.h"
#include "Weft/Blocks/SignalProcessing/WindowBlocks.h"

namespace Weft
{
namespace Blocks
{

class SignalProcessingInternalPlugin : public BlockPlugin
{
public:
    SignalProcessingInternalPlugin()
        : BlockPlugin({"SignalProcessingInternal", "1.3.3", "Fri 06/23/2017"})
    {
        // Registration order: alphabetical, ignoring case.
        addBlocks<FilterAbsoluteErode, FilterBandPass, FilterBessel, FilterBlackmanWindow,
                  FilterButterworth, FilterButterworth_v2, FilterButterworthV2, FilterChebyshev,
                  FilterDeadband, FilterDerivate, FilterDiscarder, FilterEdge, FilterEllipticV1,
                  FilterFastFourierTransform, FilterFFT, FilterFlagStatic, FilterFrequency,
                  FilterFunctionGenerator, FilterGain, FilterGaussianWhiteNoiseGenerator,
                  FilterHammingWindow, FilterHanningWindow, FilterHysteresis, FilterIIR,
                  FilterInvGain, FilterPeriodCounter, FilterRelativeErode, FilterRemoveStill,
                  FilterResample, FilterSaturationDetector, FilterSmartSaturationDetector,
                  FilterSphericalFiltering, FilterThreshold, FilterThresholdLeveler, FilterWFLC>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::SignalProcessingInternalPlugin)
