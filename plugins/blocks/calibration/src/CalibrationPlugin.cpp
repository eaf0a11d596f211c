// The calibration blocks.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Calibration/FilterCalibration.h"
#include "Weft/Blocks/Calibration/FilterMagneticPerturbationDetector.h"
#include "Weft/Blocks/Calibration/FilterMerayo.h"
#include "Weft/Blocks/Calibration/FilterMerayoValidator.h"
#include "Weft/Blocks/Calibration/FilterOnlineMerayo.h"
#include "Weft/Blocks/Calibration/FilterWindowMerayo.h"

namespace
{

using namespace Weft::Blocks;

// Local to this file through the unnamed namespace, so another plugin source can define a class of
// the same name without a clash.
class CalibrationPlugin : public BlockPlugin
{
public:
    CalibrationPlugin() : BlockPlugin({"Calibration", "0.1.19", "Mon 04/10/2017"})
    {
        // The blocks are template arguments, so a block added to this list also needs its header
        // included above.
        addBlocks<FilterMerayo, FilterMerayoValidator, FilterWindowMerayo, FilterOnlineMerayo,
                  FilterCalibration, FilterMagneticPerturbationDetector>();
    }
};

} // namespace

WEFT_BLOCK_PLUGIN(CalibrationPlugin)
