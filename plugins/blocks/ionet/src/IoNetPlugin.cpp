// The "IoNet" plug-in: blocks that exchange text values with other programs
// over TCP and UDP.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/IoNet/FilterTCPClientReceiver.h"
#include "Weft/Blocks/IoNet/FilterTCPReceiver.h"
#include "Weft/Blocks/IoNet/FilterTCPSender.h"
#include "Weft/Blocks/IoNet/FilterTCPServerSender.h"
#include "Weft/Blocks/IoNet/FilterUDPReceiver.h"
#include "Weft/Blocks/IoNet/FilterUDPSender.h"

namespace Weft
{
namespace Blocks
{

class IoNetPlugin : public BlockPlugin
{
public:
    IoNetPlugin() : BlockPlugin({"IoNet", "0.3.0", "Wed 08/24/2016"})
    {
        // Registration order.
        addBlocks<FilterTCPClientReceiver, FilterTCPServerSender, FilterTCPReceiver,
                  FilterTCPSender, FilterUDPReceiver, FilterUDPSender>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::IoNetPlugin)
