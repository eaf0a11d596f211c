// The orientation fusion blocks.
#include "Orientation/Filter3a3mGenerator.h"
#include "Orientation/FilterAGMAttitude.h"
#include "Orientation/FilterAGMTriad_gyro.h"
#include "Orientation/FilterAbsoluteAttitude.h"
#include "Orientation/FilterAngleDG.h"
#include "Orientation/FilterAttitude.h"
#include "Orientation/FilterChangeOfBasis.h"
#include "Orientation/FilterCompass.h"
#include "Orientation/FilterConstantPlane.h"
#include "Orientation/FilterConvergenceTime.h"
#include "Orientation/FilterCumulAngles.h"
#include "Orientation/FilterFlipDetectionLib.h"
#include "Orientation/FilterInclinometer.h"
#include "Orientation/FilterOmegaToMatrix.h"
#include "Orientation/FilterOrientationIntegration.h"
#include "Orientation/FilterOrientationQuality.h"
#include "Orientation/FilterQuaternionFilter.h"
#include "Orientation/FilterSO3Attitude.h"
#include "Orientation/FilterSphericalFilteringAttitude.h"
#include "Orientation/FilterStaticMode.h"
#include "Orientation/FilterXSENSAttitude.h"
#include "Weft/Blocks/BlockPlugin.h"

// Registers the block types in its constructor. A new block needs its header included above and a
// line in the constructor, at its place in the name order.
class OrientationInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationInternalPlugin() : BlockPlugin({"OrientationInternal", "1.3.1", "Tue 06/27/2017"})
    {
        // In the order of the type names, one per line.
        addBlocks<Filter3a3mGenerator>();
        // The order ignores case: Absolute stands before AGM because b comes before g, although
        // the includes above have them the other way round.
        addBlocks<FilterAbsoluteAttitude>();
        // Four numbered variants are registered side by side as separate types; each needs its own
        // line, and dropping one leaves the others in place.
        addBlocks<FilterAGMAttitude_v5>();
        addBlocks<FilterAGMAttitude_v6>();
        addBlocks<FilterAGMAttitude_v7>();
        addBlocks<FilterAGMAttitude_v8>();
        addBlocks<FilterAGMTriad_gyro>();
        addBlocks<FilterAngleDG>();
        addBlocks<FilterAttitude>();
        addBlocks<FilterChangeOfBasis>();
        addBlocks<FilterCompass>();
        addBlocks<FilterConstantPlane>();
        addBlocks<FilterConvergenceTime>();
        addBlocks<FilterCumulAngles>();
        addBlocks<FilterFlipDetectionLib>();
        addBlocks<FilterInclinometer>();
        addBlocks<FilterOmegaToMatrix>();
        addBlocks<FilterOrientationIntegration>();
        addBlocks<FilterOrientationQuality>();
        addBlocks<FilterQuaternionFilter>();
        addBlocks<FilterSO3Attitude>();
        addBlocks<FilterSphericalFilteringAttitude>();
        addBlocks<FilterStaticMode>();
        addBlocks<FilterXSENSAttitude>();
    }
};

// Takes the class by name, so it must come after the definition and follow a rename.
WEFT_BLOCK_PLUGIN(OrientationInternalPlugin)
