// The internal calibration blocks.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Calibration/FilterCalibrationMagProjPlaneV33.h"

namespace
{

using namespace Weft::Blocks;

// The unnamed namespace keeps this class local to the file; the macro below can still name it,
// being in the same file.
class CalibrationInternalPlugin : public BlockPlugin
{
public:
    CalibrationInternalPlugin() : BlockPlugin({"CalibrationInternal", "0.1.19", "Mon 04/10/2017"})
    {
        addBlocks<FilterCalibrationMagProjPlaneV33>();
    }
};

} // namespace

WEFT_BLOCK_PLUGIN(CalibrationInternalPlugin)
