// Embeds a sub-flow: reads a flow file into the running flow manager while
// "Loaded" is on, and takes the unlinked pins of its export-pin blocks as
// its own. It processes nothing itself.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Flow/ExportPinBlock.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{
class FlowManagerReader;
}

namespace Blocks
{

class FilterComposite : public Core::Filter, public PinAdopter
{
public:
    // Keys of "ImportMode", stored in flow files.
    enum BehaviorIfExists
    {
        ErrorIfExists = 0,
        RenameIfExists = 1,
        MergeIfExists = 2,
        MergeAll = 5
    };

    explicit FilterComposite(const std::string& name);
    ~FilterComposite() override;

    WEFT_BLOCK_TYPE(FilterComposite)
    void processData() override {}

    void releasePins(ExportPinBlock& block) override;

private:
    void checkLoaded(const bool& loaded);
    void onLoaded();
    void onReload();

    void load();
    void readInto(Core::FlowManagerReader& reader, const std::string& path);
    void record(const Core::FlowManagerReader& reader);
    void exportPins();
    // Registers the unlinked pins of an export block as the composite's own.
    template <class Pins, class Has>
    void adopt(ExportPinBlock& block, const Pins& pins, const char* direction, Has has);
    void unload();
    // Empties the pin registries and lets go of the export blocks.
    void removePins();

    Core::EnumKeyProperty<int, std::string> _importMode;
    Core::VectorProperty<std::string> _mergeManagers;
    Core::VectorProperty<std::string> _excludeManagers;
    Core::FileNameProperty _path;
    Core::ValueProperty<bool> _throwErrors;
    Core::ValueProperty<bool> _loaded;
    Core::CommandProperty _reload;

    // What the last load created, by name: the flow manager owns it.
    std::vector<std::string> _createdManagers;
    std::map<std::string, std::vector<std::string>> _createdBlocks;
    // The export blocks whose pins are registered here.
    std::set<ExportPinBlock*> _adopted;
};

} // namespace Blocks
} // namespace Weft
