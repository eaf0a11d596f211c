// Confusion matrices, majority votes and look-up tables.
#include "Classification/ClassificationBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

class ClassificationPlugin : public Weft::Blocks::BlockPlugin
{
public:
    ClassificationPlugin() : BlockPlugin({"Classification", "0.1.0", "Tue 05/23/2017"})
    {
        // The base constructor has already stored the name and version the factories are made
        // with; the blocks register in this order.
        addBlocks<FilterConfusionMatrix, FilterMajoritaryVote, FilterLUT>();
    }
};

WEFT_BLOCK_PLUGIN(ClassificationPlugin)
