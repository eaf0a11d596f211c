/*
 * Loads a flow file as a sub-flow and shows the unattached pins of its export blocks as pins of
 * the composite itself. Setting Loaded runs checkLoaded, which calls load: the reader creates
 * managers and blocks, record notes their names, and exportPins adopts the pins. Those recorded
 * names are all that unload has to find the content again, so every load must be recorded, even a
 * failed one, and must be unloaded before the next. Adopted blocks point back to the composite
 * until removePins or releasePins ends the link.
 */
#include "Weft/Blocks/Flow/FilterComposite.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/ScopedLinkSaver.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <filesystem>

namespace Weft
{
namespace Blocks
{

namespace
{

// The files being loaded by the composites of this thread: a sub-flow that
// loads itself, directly or through others, is refused instead of recursing
// until the stack runs out.
thread_local std::set<std::string> loadingPaths;

// Keeps a path in loadingPaths for as long as its load runs, including when the load throws.
class LoadingGuard
{
public:
    LoadingGuard(const std::string& block, const std::string& path)
    {
        std::error_code error;
        // Different spellings of one file must give the same entry: dir/../a.core and a.core both
        // resolve to the same path. If resolving fails, the path is used as given.
        _path = std::filesystem::weakly_canonical(path, error).string();
        if (error)
            _path = path;
        // When this throws, the destructor does not run, so the entry of the outer load stays in
        // place.
        if (!loadingPaths.insert(_path).second)
            throw Poco::IllegalStateException("Composite filter '" + block + "' cannot load '" +
                                              path + "': it is already being loaded");
    }
    ~LoadingGuard() { loadingPaths.erase(_path); }
    // The destructor of a copy would erase the path while the load is still running.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    std::string _path;
};

const std::set<std::string>& exportTypes()
{
    static const std::set<std::string> types{"FilterExportPin", "FilterStringExportPin",
                                             "FilterMatrixStringExportPin"};
    return types;
}

} // namespace

FilterComposite::FilterComposite(const std::string& name)
    : Filter(name, false), _importMode("ImportMode", &properties()),
      _mergeManagers("MergeManagers", &properties()),
      _excludeManagers("ExcludeManagers", &properties()), _path("Path", &properties()),
      _throwErrors("ThrowErrors", &properties()), _loaded("Loaded", &properties()),
      _reload("Reload", &properties())
{
    _importMode.addChoice(ErrorIfExists, "Error if exists");
    _importMode.addChoice(RenameIfExists, "Rename if exists");
    _importMode.addChoice(MergeIfExists, "Merge if exists");
    _importMode.addChoice(MergeAll, "Merge all");
    _importMode.setKey(MergeAll);
    _path.setFilter("*.calvexlab2 *.core");
    _path.setIsInput(true);
    _path.setExpandVariables(true);
    _throwErrors.set(true);
    _loaded.set(false);
    // Attached after the default is set, so construction does not go through checkLoaded.
    _loaded.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterComposite::checkLoaded));
    _loaded.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterComposite::onLoaded));
    _reload.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterComposite::onReload));
    // Brings the writable state of the import settings in line with the initial value.
    onLoaded();
}

FilterComposite::~FilterComposite()
{
    try
    {
        unload();
    }
    catch (const Poco::Exception& e)
    {
        Core::Weft::log().error() << "[" << getName() << "] unloading failed: " << e.displayText();
    }
    catch (const std::exception& e)
    {
        Core::Weft::log().error() << "[" << getName() << "] unloading failed: " << e.what();
    }
    removePins();
}

// Runs before the new value is stored: a load that fails refuses it.
void FilterComposite::checkLoaded(const bool& loaded)
{
    // The property still holds the old value at this point.
    const bool wasLoaded = _loaded.unsafeGet();
    // Loading again over a load would lose track of the first one.
    if (loaded && wasLoaded)
        return;
    try
    {
        if (loaded)
            load();
        else
        {
            // removePins calls into the adopted blocks, so it runs before unload destroys them.
            removePins();
            unload();
        }
    }
    catch (...)
    {
        // A load can fail after creating blocks and adopting some pins. Both are undone before the
        // exception refuses the new value.
        removePins();
        unload();
        throw;
    }
}

// The import settings only take effect during a load, so they are locked while one is in place.
void FilterComposite::onLoaded()
{
    const bool writable = !_loaded.get();
    _importMode.setIsWritable(writable);
    _mergeManagers.setIsWritable(writable);
    _excludeManagers.setIsWritable(writable);
}

void FilterComposite::onReload()
{
    // Declared before the pins are removed and alive until the method ends, so it spans both their
    // removal and their creation.
    Core::ScopedLinkSaver links(*this, false);
    removePins();
    unload();
    // With Loaded already true, setting it again would return early in checkLoaded, so load is
    // called directly. Otherwise the set itself triggers the load.
    if (_loaded.get())
        load();
    else
        _loaded.set(true);
}

void FilterComposite::load()
{
    const std::string path = _path.get();
    // An empty path is not an error: Loaded becomes true with no sub-flow behind it.
    if (path.empty())
        return;
    Core::LayoutManager* flow = getManager();
    if (!flow)
        throw Poco::LogicException("Composite filter '" + getName() + "' must be injected first!");
    LoadingGuard guard(getName(), path);

    Core::FlowManagerReader reader(Core::FlowManager::instance());
    reader.setRenameFilters(true);
    reader.setPrefix(getName());
    // The property yields the position of the choice, which getKeys turns into the import mode.
    const int key = _importMode.getKeys().at(_importMode.get());
    // MergeAll is no mode of the reader. It is built from MergeIfExists plus renaming every
    // manager of the file to the one that holds this composite.
    reader.setManagerImportMode(key == MergeAll
                                    ? Core::FlowManagerReader::MergeIfExists
                                    : static_cast<Core::FlowManagerReader::ImportMode>(key));
    if (key == MergeAll)
        reader.renameAllFilterManagers(flow->getName());
    for (const std::string& name : _excludeManagers.get())
        reader.ignoreFilterManager(name);
    for (const std::string& name : _mergeManagers.get())
        reader.renameFilterManager(name, flow->getName());
    readInto(reader, path);

    exportPins();
    // Without ThrowErrors, whatever could be read stays loaded. With it, the exception carries all
    // errors, one per line, and checkLoaded undoes the load.
    if (_throwErrors.get() && !reader.getErrors().empty())
    {
        std::string text;
        for (const std::string& error : reader.getErrors())
            text += error + "\n";
        throw Poco::RuntimeException(text);
    }
}

void FilterComposite::readInto(Core::FlowManagerReader& reader, const std::string& path)
{
    try
    {
        reader.read(path);
    }
    catch (...)
    {
        // What was read before the failure is unloaded with the rest.
        record(reader);
        throw;
    }
    record(reader);
}

void FilterComposite::record(const Core::FlowManagerReader& reader)
{
    // Replaces the earlier lists, so content still listed there would no longer be found by
    // unload.
    _createdManagers = reader.getCreatedFilterMgrNames();
    _createdBlocks = reader.getCreatedFilterNames();
    Core::FlowManager& flows = Core::FlowManager::instance();
    // A flow file written later stores the composite, never the sub-flow's content.
    for (const std::string& name : _createdManagers)
        if (flows.hasFilterManager(name))
            flows.getFilterManager(name).setIsSerializable(false);
    for (const auto& entry : _createdBlocks)
    {
        if (!flows.hasFilterManager(entry.first))
            continue;
        Core::FilterManager& manager = flows.getFilterManager(entry.first);
        for (const std::string& name : entry.second)
            if (manager.hasFilter(name))
                manager.getFilter(name).setIsSerializable(false);
    }
}

void FilterComposite::exportPins()
{
    Core::FlowManager& flows = Core::FlowManager::instance();
    for (const auto& entry : _createdBlocks)
    {
        for (const std::string& name : entry.second)
        {
            Core::Filter& block = flows.getFilterManager(entry.first).getFilter(name);
            // The type name is checked first, then the cast gives access to the adopter interface.
            if (!exportTypes().count(block.getType()))
                continue;
            auto* exporter = dynamic_cast<ExportPinBlock*>(&block);
            if (!exporter)
                continue;
            adopt(*exporter, block.getInputPins(), "input",
                  [this](const std::string& pin) { return hasInputPin(pin); });
            adopt(*exporter, block.getOutputPins(), "output",
                  [this](const std::string& pin) { return hasOutputPin(pin); });
        }
    }
}

template <class Pins, class Has>
void FilterComposite::adopt(ExportPinBlock& block, const Pins& pins, const char* direction, Has has)
{
    // The name check covers the pins that stay inside too.
    for (const auto& pin : pins)
    {
        if (has(pin.first))
            throw Poco::ExistsException(std::string("Exported ") + direction + " pin '" +
                                        pin.first + "' is already used!");
        // A pin already linked inside the sub-flow stays internal. A block whose pins are all
        // attached is therefore not adopted.
        if (pin.second->isAttached())
            continue;
        notifyCreated(*pin.second);
        block.setAdopter(this);
        _adopted.insert(&block);
    }
}

// Also takes the block out of _adopted, so that a later removePins does not call setAdopter on it.
void FilterComposite::releasePins(ExportPinBlock& block)
{
    for (const auto& pin : block.getInputPins())
        notifyDestroyed(*pin.second);
    for (const auto& pin : block.getOutputPins())
        notifyDestroyed(*pin.second);
    _adopted.erase(&block);
}

void FilterComposite::removePins()
{
    removeAllInputPins();
    removeAllOutputPins();
    // setAdopter(nullptr) must not lead back to releasePins, which would erase from the set while
    // this loop walks it.
    for (ExportPinBlock* block : _adopted)
        block->setAdopter(nullptr);
    _adopted.clear();
}

void FilterComposite::unload()
{
    Core::FlowManager& flows = Core::FlowManager::instance();
    // The list is moved out and cleared first, so a second call, or one after an exception, does
    // not work through the same names again.
    const auto createdBlocks = std::move(_createdBlocks);
    _createdBlocks.clear();
    for (const auto& entry : createdBlocks)
    {
        // Managers and blocks may have been removed by other means since the load, so each is
        // looked up before use.
        if (!flows.hasFilterManager(entry.first))
            continue;
        Core::FilterManager& manager = flows.getFilterManager(entry.first);
        for (const std::string& name : entry.second)
            if (manager.hasFilter(name))
                manager.destroyFilter(name);
    }
    const auto createdManagers = std::move(_createdManagers);
    _createdManagers.clear();
    // Runs after the blocks are gone. A manager that still holds blocks from elsewhere is kept.
    for (const std::string& name : createdManagers)
        if (flows.hasFilterManager(name) && !flows.getFilterManager(name).hasFilters())
            flows.destroyFilterManager(name);
}

} // namespace Blocks
} // namespace Weft
