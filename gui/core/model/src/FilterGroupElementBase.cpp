/*
 * Holds the blocks and subgroups of a container, finds them by path, and creates, removes or moves
 * them. Each kind of child is kept in a list, which gives the order, and in an index by name; both
 * must change together. The engine has no groups and knows each block by one flat name made from
 * its path, so moving or renaming a container becomes a batch of engine renames. Such a batch runs
 * before the tree changes, and it is undone as far as possible if the engine refuses a part of it.
 */
#include "Bench/FilterGroupElementBase.h"

#include "Weft/Core/FilterManager.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <QtDebug>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Bench
{

namespace
{

std::string toEngineName(const QString& name)
{
    return name.toUtf8().toStdString();
}

// One pending rename with complete engine names. The manager is only referred to, not owned.
struct EngineRename
{
    Weft::Core::FilterManager* manager;
    std::string from;
    std::string to;
};

// The engine blocks below container, named under oldPrefix now and under
// newPrefix afterwards. Disabled blocks have no engine block.
void collectRenames(const FilterGroupElementBase* container, const QString& oldPrefix,
                    const QString& newPrefix, std::vector<EngineRename>& renames)
{
    // With / as separator and prefixes "p/g" and "p/h", a block "b" gives "p/g/b" to "p/h/b". A
    // block "c" in subgroup "s" gives "p/g/s/c" to "p/h/s/c", since both prefixes grow by the
    // group name on the way down.
    for (const FilterElement* block : container->getFilters())
    {
        if (block->getInternalFilter())
            renames.push_back(
                {block->getInternalManager(),
                 toEngineName(FilterElement::encodedNameOf(oldPrefix, block->getElementName())),
                 toEngineName(FilterElement::encodedNameOf(newPrefix, block->getElementName()))});
    }
    for (const FilterGroupElement* group : container->getGroups())
        collectRenames(group, FilterElement::encodedNameOf(oldPrefix, group->getElementName()),
                       FilterElement::encodedNameOf(newPrefix, group->getElementName()), renames);
}

// All or none: refuses a name taken by an engine block that stays, and
// renames back what was done when the engine refuses one.
void applyRenames(const std::vector<EngineRename>& renames)
{
    // Current names of all blocks in the batch. A target held by one of them is not treated as a
    // clash, while one held by any other block of the same manager is refused before the first
    // rename.
    std::set<std::pair<const Weft::Core::FilterManager*, std::string>> leaving;
    for (const EngineRename& rename : renames)
        leaving.insert({rename.manager, rename.from});
    for (const EngineRename& rename : renames)
    {
        if (rename.from != rename.to && rename.manager->hasFilter(rename.to) &&
            leaving.count({rename.manager, rename.to}) == 0)
            throw Poco::ExistsException(ElementHelpers::existExceptionText(
                ElementType::Filter, QString::fromStdString(rename.to), nullptr));
    }
    // Declared outside the try block, so the handler knows how many entries were completed.
    std::size_t done = 0;
    try
    {
        for (; done < renames.size(); ++done)
        {
            if (renames[done].from != renames[done].to)
                renames[done].manager->renameFilter(renames[done].from, renames[done].to);
        }
    }
    catch (...)
    {
        // Goes backwards over the completed entries. If the third of three renames throws, done is
        // 2, and entries 1 and 0 are renamed back; the failed one is left out.
        while (done-- > 0)
        {
            const EngineRename& rename = renames[done];
            if (rename.from == rename.to)
                continue;
            // A failure on the way back is only logged, so that the remaining entries still get
            // their old names.
            try
            {
                rename.manager->renameFilter(rename.to, rename.from);
            }
            catch (...)
            {
                qWarning().noquote() << QString::fromStdString(
                    "Cannot rename the engine block '" + rename.to + "' back to '" + rename.from +
                    "': " + Util::System::describeException(std::current_exception()));
            }
        }
        // Passes on the refusal that started the rollback, not an error from the way back.
        throw;
    }
}

// An empty name makes encodedNameOf() return the path of the container alone, without a trailing
// separator.
QString containerPrefix(const ElementBase* container)
{
    return FilterElement::encodedNameOf(container, QString());
}

} // namespace

FilterGroupElementBase::FilterGroupElementBase() : ElementBase(nullptr) {}

FilterGroupElementBase::~FilterGroupElementBase()
{
    deleteChildren();
}

// Deletes without events. A derived destructor may have called this already while its own name was
// still available; the call from the base destructor then finds empty lists.
void FilterGroupElementBase::deleteChildren()
{
    // While the names above are still there: the engine blocks go by them.
    _groupIndex.clear();
    _filterIndex.clear();
    // Each child leaves the list before it is deleted, so its destructor does not find itself
    // there.
    while (!_groups.isEmpty())
        delete _groups.takeLast();
    while (!_filters.isEmpty())
        delete _filters.takeLast();
}

QString FilterGroupElementBase::getHelpContent(const QString&) const
{
    return QString();
}

QString FilterGroupElementBase::getFullName() const
{
    return ElementHelpers::fullNameOf(this, 1, ".");
}

// Looks at direct children only and takes the name as it is; paths are split in hasFilter() and
// getFilter().
FilterElement* FilterGroupElementBase::findFilter(const QString& name) const
{
    return _filterIndex.value(name, nullptr);
}

FilterGroupElement* FilterGroupElementBase::findGroup(const QString& name) const
{
    return _groupIndex.value(name, nullptr);
}

// Call this after the element has its new name, with the old one as previous. If the old key does
// not lead to this very block, the index is left alone, so an entry of another block is never
// dropped.
void FilterGroupElementBase::reindex(FilterElement* block, const QString& previous)
{
    if (_filterIndex.value(previous, nullptr) != block)
        return;
    _filterIndex.remove(previous);
    _filterIndex.insert(block->getElementName(), block);
}

// Follows the same rule as for blocks, on the index of groups.
void FilterGroupElementBase::reindex(FilterGroupElement* group, const QString& previous)
{
    if (_groupIndex.value(previous, nullptr) != group)
        return;
    _groupIndex.remove(previous);
    _groupIndex.insert(group->getElementName(), group);
}

bool FilterGroupElementBase::hasFilter(const QString& path) const
{
    // Split at the last separator, since only the final part names a block: "g/s/b" looks for "b"
    // in the group "g/s".
    const int split = path.lastIndexOf(Common::FilterNameSeparator);
    if (split < 0)
        return findFilter(path) != nullptr;
    const FilterGroupElement* group = tryGetGroup(path.left(split));
    return group && group->hasFilter(path.mid(split + Common::FilterNameSeparator.size()));
}

FilterElement* FilterGroupElementBase::getFilter(const QString& path) const
{
    const int split = path.lastIndexOf(Common::FilterNameSeparator);
    if (split >= 0)
    {
        const QString groupPath = path.left(split);
        // The lookup continues inside the group found, so a missing block is reported relative to
        // that group, and a missing group relative to this container.
        const FilterGroupElement* group = tryGetGroup(groupPath);
        if (!group)
            throw Poco::NotFoundException(
                ElementHelpers::notFoundExceptionText(ElementType::FilterGroup, groupPath, this));
        return group->getFilter(path.mid(split + Common::FilterNameSeparator.size()));
    }
    FilterElement* block = findFilter(path);
    if (!block)
        throw Poco::NotFoundException(
            ElementHelpers::notFoundExceptionText(ElementType::Filter, path, this));
    return block;
}

bool FilterGroupElementBase::hasGroup(const QString& path) const
{
    return tryGetGroup(path) != nullptr;
}

FilterGroupElement* FilterGroupElementBase::tryGetGroup(const QString& path) const
{
    // Split at the first separator, one level for each call: "g/s/t" finds "g" here and asks it
    // for "s/t". A missing step on the way gives null.
    const int split = path.indexOf(Common::FilterNameSeparator);
    if (split < 0)
        return findGroup(path);
    const FilterGroupElement* group = findGroup(path.left(split));
    return group ? group->tryGetGroup(path.mid(split + Common::FilterNameSeparator.size()))
                 : nullptr;
}

FilterGroupElement* FilterGroupElementBase::getGroup(const QString& path) const
{
    FilterGroupElement* group = tryGetGroup(path);
    if (!group)
        throw Poco::NotFoundException(
            ElementHelpers::notFoundExceptionText(ElementType::FilterGroup, path, this));
    return group;
}

// All checks come before the allocation, so a refusal leaves the container unchanged. The new
// block is not enabled here.
FilterElement* FilterGroupElementBase::createFilter(const QString& name,
                                                    FilterFactoryElement* factory)
{
    ElementHelpers::throwIfWrong(ElementType::Filter, name);
    if (hasFilter(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(ElementType::Filter, name, this));
    if (!factory)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(ElementType::FilterFactory));
    // The flow supplies the engine manager that the block keeps, so a container outside a flow
    // cannot create blocks.
    FilterManagerElement* flow = getFilterManager();
    if (!flow)
        throw Poco::IllegalStateException(ElementHelpers::formatText(
            "Cannot create @ outside a flow", ElementType::Filter, name, nullptr));
    auto* block = new FilterElement(name, factory, flow->getInternalManager());
    // List and index are complete before the event, so listeners can already look the block up.
    _filters.append(block);
    _filterIndex.insert(name, block);
    notifyChildAdded(block);
    return block;
}

void FilterGroupElementBase::removeFilter(FilterElement* block)
{
    // A null block, or one that is not a direct child, is ignored without an error, unlike in
    // removeGroup().
    if (!block || findFilter(block->getElementName()) != block)
        return;
    // Built before the block leaves list and index and released after that, so the block is
    // already unlisted when its scope ends.
    ScopedDestroyChild destroy(block);
    _filterIndex.remove(block->getElementName());
    _filters.removeOne(block);
}

// A template so that the caller gets the concrete type back, while the list stores plain groups.
template <class Group> Group* FilterGroupElementBase::addGroup(Group* group)
{
    _groups.append(group);
    _groupIndex.insert(group->getElementName(), group);
    notifyChildAdded(group);
    return group;
}

FilterGroupElement* FilterGroupElementBase::createGroup(const QString& name)
{
    ElementHelpers::throwIfWrong(ElementType::FilterGroup, name);
    if (hasGroup(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(ElementType::FilterGroup, name, this));
    // Starts as unknown, so the first child with a known mode decides the mode of the group.
    return addGroup(new FilterGroupElement(name, UnknownRunningMode));
}

EmbeddableGroupElement* FilterGroupElementBase::createEmbeddableGroup(const QString& name)
{
    ElementHelpers::throwIfWrong(ElementType::EmbeddableGroup, name);
    // Both kinds of group share one index, so a name taken by a plain group is refused here as
    // well, and the other way round.
    if (hasGroup(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(ElementType::EmbeddableGroup, name, this));
    // A plain group answers with the state of its surroundings, so nesting is refused at any depth
    // and not just directly below.
    if (isEmbeddable())
        throw Poco::IllegalStateException("Cannot create a custom sensor flow in another one");
    return addGroup(new EmbeddableGroupElement(name));
}

void FilterGroupElementBase::removeGroup(FilterGroupElement* group)
{
    // The index is compared by pointer, so a group of the same name from elsewhere is refused, as
    // is null.
    if (!group || findGroup(group->getElementName()) != group)
        throw Poco::NotFoundException("The group '" +
                                      (group ? group->getElementName().toStdString() : "") +
                                      "' doesn't exist");
    ScopedDestroyChild destroy(group);
    _groupIndex.remove(group->getElementName());
    _groups.removeOne(group);
}

// Moves a block within its flow without creating it anew. All conditions are tested before the
// engine rename, and the tree is changed last. A disabled block has no engine name to change and
// moves in the tree alone.
void FilterGroupElementBase::grabFilter(FilterElement* block)
{
    if (!block)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(ElementType::Filter));
    const QString name = block->getElementName();
    // Tested before the general name check, which would otherwise report the block as a clash with
    // itself.
    if (findFilter(name) == block)
        throw Poco::ExistsException("Already grabbed block '" + name.toStdString() + "'");
    if (hasFilter(name))
        throw Poco::ExistsException("Another block has already the same name '" +
                                    name.toStdString() + "'");
    FilterManagerElement* flow = getFilterManager();
    // The engine side of a move is a rename inside one manager, so the block cannot go to another
    // flow.
    if (flow != block->getFilterManager())
        throw Poco::Exception("The block '" + name.toStdString() +
                              "' should be from the same flow '" +
                              (flow ? flow->getElementName().toStdString() : "") + "'");
    for (const InputPinElement* pin : block->PinManager::getInputPins())
    {
        if (pin->isExported())
            throw Poco::IllegalStateException(ElementHelpers::formatText(
                "Cannot grab @ into @* because its pins are exported", block, this));
    }
    for (const OutputPinElement* pin : block->PinManager::getOutputPins())
    {
        if (pin->isExported())
            throw Poco::IllegalStateException(ElementHelpers::formatText(
                "Cannot grab @ into @* because its pins are exported", block, this));
    }

    // Read now, since the old parent can no longer be asked for once the move has begun.
    auto* previous = dynamic_cast<FilterGroupElementBase*>(block->tryGetParent());
    // The engine first: a refusal there leaves the tree as it was.
    if (block->getInternalFilter())
        applyRenames(
            {{block->getInternalManager(), toEngineName(FilterElement::encodedNameOf(block)),
              toEngineName(FilterElement::encodedNameOf(this, name))}});
    {
        // The scope covers leaving the old container and entering the new one, so the block is
        // listed exactly once when it closes.
        ScopedChangeParent move(block, this);
        if (previous)
        {
            previous->_filters.removeOne(block);
            previous->_filterIndex.remove(name);
        }
        _filters.append(block);
        _filterIndex.insert(name, block);
    }
    // Called after the scope has closed, when the block has its final place.
    block->notifyLinkScopeChanges();
}

// Works like grabFilter(), but takes along everything below the group, so one move may rename many
// engine blocks.
void FilterGroupElementBase::grabGroup(FilterGroupElement* group)
{
    if (!group)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(ElementType::FilterGroup));
    const QString name = group->getElementName();
    if (findGroup(name) == group)
        throw Poco::ExistsException("Already grabbed group '" + name.toStdString() + "'");
    // The tree would become a cycle.
    const auto* self = dynamic_cast<const FilterGroupElement*>(this);
    // If this container is not itself a group, self is null and the test falls away.
    // hasDeepGroup() does not count the group itself, hence the separate comparison.
    if (self && (self == group || group->hasDeepGroup(self)))
        throw Poco::IllegalStateException(ElementHelpers::formatText(
            "Cannot grab @ into itself or into one of its own groups", group, nullptr));
    if (hasGroup(name))
        throw Poco::ExistsException("Another group has already the same name '" +
                                    name.toStdString() + "'");
    FilterManagerElement* flow = getFilterManager();
    if (flow != group->getFilterManager())
        throw Poco::Exception("The group '" + name.toStdString() +
                              "' should be from the same flow '" +
                              (flow ? flow->getElementName().toStdString() : "") + "'");
    for (const ExportInputPinElement* pin : group->getInputPins())
    {
        if (pin->isExported())
            throw Poco::IllegalStateException(ElementHelpers::formatText(
                "Cannot grab @ into @* because its pins are exported", group, this));
    }
    for (const ExportOutputPinElement* pin : group->getOutputPins())
    {
        if (pin->isExported())
            throw Poco::IllegalStateException(ElementHelpers::formatText(
                "Cannot grab @ into @* because its pins are exported", group, this));
    }

    auto* previous = dynamic_cast<FilterGroupElementBase*>(group->tryGetParent());
    // The group still hangs under its old parent, so containerPrefix() gives the old path. Moving
    // "g" from "p" to "q" turns "p/g/b" into "q/g/b"; after the change of parent the old prefix
    // would be lost.
    group->renameEngineBlocks(containerPrefix(group), FilterElement::encodedNameOf(this, name));
    {
        ScopedChangeParent move(group, this);
        if (previous)
        {
            previous->_groups.removeOne(group);
            previous->_groupIndex.remove(name);
        }
        _groups.append(group);
        _groupIndex.insert(name, group);
    }
    group->notifyLinkScopeChanges();
}

// Compares pointers, not names, through all levels. The const_cast serves only the lookup in a
// list of non-const pointers.
bool FilterGroupElementBase::hasDeepFilter(const FilterElement* block) const
{
    if (_filters.contains(const_cast<FilterElement*>(block)))
        return true;
    for (const FilterGroupElement* group : _groups)
    {
        if (group->hasDeepFilter(block))
            return true;
    }
    return false;
}

bool FilterGroupElementBase::hasDeepGroup(const FilterGroupElement* group) const
{
    for (const FilterGroupElement* child : _groups)
    {
        if (child == group || child->hasDeepGroup(group))
            return true;
    }
    return false;
}

// Lists each group before its own subgroups and appends to out without clearing it; out must not
// be null.
void FilterGroupElementBase::getRecursiveGroups(QList<FilterGroupElement*>* out) const
{
    for (FilterGroupElement* group : _groups)
    {
        out->append(group);
        group->getRecursiveGroups(out);
    }
}

// For use when a name further up has already changed: the caller hands over the old prefix, and
// the new one is read from the tree.
void FilterGroupElementBase::updateFilterPrefix(const QString& oldPrefix)
{
    renameEngineBlocks(oldPrefix, containerPrefix(this));
}

// Collects the whole batch before touching the engine, because the check for clashes needs all
// names at once. The tree itself is not changed; that is up to the caller.
void FilterGroupElementBase::renameEngineBlocks(const QString& oldPrefix,
                                                const QString& newPrefix) const
{
    std::vector<EngineRename> renames;
    collectRenames(this, oldPrefix, newPrefix, renames);
    applyRenames(renames);
}

// Relies on the removers to shorten the lists. removeFilter() returns silently when the index does
// not lead to the block, so list and index must agree for this loop to end.
void FilterGroupElementBase::destroyChildren()
{
    while (!_filters.isEmpty())
        removeFilter(_filters.first());
    while (!_groups.isEmpty())
        removeGroup(_groups.first());
    ElementBase::destroyChildren();
}

} // namespace Bench
