// The "SensorFile" plug-in: blocks that record sensor files and the data
// logger's recordings, replay them, and read and write their calibration.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/SensorFile/FilterCalibSensorFileReader.h"
#include "Weft/Blocks/SensorFile/FilterCalibSensorFileWriter.h"
#include "Weft/Blocks/SensorFile/FilterQRec2CalibReader.h"
#include "Weft/Blocks/SensorFile/FilterQRec2CalibWriter.h"
#include "Weft/Blocks/SensorFile/FilterRecordQRec2Format.h"
#include "Weft/Blocks/SensorFile/FilterRecordSensorFile.h"
#include "Weft/Blocks/SensorFile/FilterReplayQRec2Format.h"
#include "Weft/Blocks/SensorFile/FilterReplaySensorFile.h"

namespace Weft
{
namespace Blocks
{

class SensorFilePlugin : public BlockPlugin
{
public:
    SensorFilePlugin() : BlockPlugin({"SensorFile", "2.5.0", "Tue 05/23/2017"})
    {
        // Registration order.
        addBlocks<FilterRecordQRec2Format, FilterRecordSensorFile, FilterReplayQRec2Format,
                  FilterReplaySensorFile, FilterQRec2CalibReader, FilterQRec2CalibWriter,
                  FilterCalibSensorFileReader, FilterCalibSensorFileWriter>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::SensorFilePlugin)
