// Queries over the engine blocks of the open flows that a firmware build
// needs: the device blocks, the sensor and designer blocks a device feeds,
// the block a custom sensor depends on, and the C sources and libraries of
// a designer. They read pin links and create, change and destroy nothing;
// callers keep other threads from relinking the flows meanwhile.
#pragma once

#include "Bench/KestrelBuildExport.h"
#include "Hub/FirmwareGeneratorBase.h"

#include <list>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{
class AbstractInputPin;
class AbstractOutputPin;
class Filter;
} // namespace Core
} // namespace Weft

namespace Hub
{
class BlockDesignerBase;
class BlockDeviceBase;
class BlockSensorBase;
} // namespace Hub

namespace Bench
{

class KESTREL_BUILD_API SensorBlockHelper
{
public:
    // What the device plug-in's firmware generator takes.
    using BlockDesignerList = Hub::BlockDesignerList;
    using BlockSensorList = std::list<Hub::BlockSensorBase*>;
    using BlockDeviceList = std::list<Hub::BlockDeviceBase*>;
    using BlockFilterList = std::list<Weft::Core::Filter*>;

    static Hub::BlockSensorBase* asSensorBlock(Weft::Core::Filter* block);
    // Poco::InvalidArgumentException "Cannot convert block '<name>' to a
    // custom sensor designer block" for any other block.
    static Hub::BlockDesignerBase* toCustomSensorDesigner(Weft::Core::Filter* block);

    // The sensor blocks on the device's "deviceHandle".
    static void getSensorBlocks(Hub::BlockDeviceBase& device, BlockSensorList& out);
    // The custom designers fed by its sensors, depth first along designer
    // chains, each once, and the auxiliary designers on "deviceHandle".
    static void getDesignerBlocks(Hub::BlockDeviceBase& device, BlockDesignerList& out);
    static void appendCustomDesigners(BlockDesignerList& list, Weft::Core::AbstractOutputPin& from);
    // Poco::IllegalStateException "Missing dependency for the sensor '<name>'"
    // when nothing feeds pin.
    static void appendSensorDependency(BlockFilterList& list, Weft::Core::AbstractInputPin& pin);

    // The device blocks of every flow in the engine's order; with
    // onlyConnected those whose "Connected" is true.
    static void getDeviceBlocks(BlockDeviceList& out, bool onlyConnected);
    static Hub::BlockDeviceBase* findDeviceBlock(bool onlyConnected);

    // The absolute paths of the "*.c" files, and of the "*.a" and "*.lib"
    // files, of the designer's SourceDir (extensions compared exactly).
    static void appendSourceFiles(const Hub::BlockDesignerBase& designer,
                                  std::list<std::string>& files);
    static void appendLibraries(const Hub::BlockDesignerBase& designer,
                                std::list<std::string>& files);
};

} // namespace Bench
