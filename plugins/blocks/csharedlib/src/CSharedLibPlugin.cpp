// The C shared library plug-in: one block type that runs a user's library.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/CSharedLib/FilterLoadLibrary.h"

namespace
{

class CSharedLibPlugin : public Weft::Blocks::BlockPlugin
{
public:
    CSharedLibPlugin() : BlockPlugin({"CSharedLib", "0.2.0", "Fri 08/19/2016"})
    {
        addBlocks<Weft::Blocks::FilterLoadLibrary>();
    }
};

} // namespace

WEFT_BLOCK_PLUGIN(CSharedLibPlugin)
