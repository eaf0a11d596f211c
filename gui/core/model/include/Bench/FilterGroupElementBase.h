// The container part that flows and groups share: the blocks and groups
// directly in it, found by name or by a "::" path relative to it, created,
// removed and taken from other containers of the same flow. The engine knows
// no groups: every block of a flow is one engine block named by its groups'
// names and its own joined by "::", and the container keeps those names
// right when groups are renamed or blocks and groups move. Names are looked
// up through an index kept in step with the lists (add, remove, move and
// rename), so a project of many blocks loads without a quadratic step.
// GUI thread only, like the lists.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

#include <QHash>
#include <QList>

namespace Bench
{

class EmbeddableGroupElement;
class FilterElement;
class FilterFactoryElement;
class FilterGroupElement;
class FilterManagerElement;

class BENCH_CORE_API FilterGroupElementBase : public ElementBase
{
public:
    static const unsigned Type = ElementType::FilterGroupBase;

    using Filters = QList<FilterElement*>;
    using Groups = QList<FilterGroupElement*>;

    FilterGroupElementBase();
    // Deletes the blocks and groups left, without events.
    ~FilterGroupElementBase() override;

    unsigned getType() const override { return Type; }
    // Containers answer no help of their own and do not ask their parent.
    QString getHelpContent(const QString& key) const override;

    // The flow this container is in; a flow is its own.
    virtual FilterManagerElement* getFilterManager() const = 0;
    // The names below the project, joined by ".".
    virtual QString getFullName() const;
    // Inside a custom sensor flow.
    virtual bool isEmbeddable() const { return false; }

    const Filters& getFilters() const { return _filters; }
    const Groups& getGroups() const { return _groups; }

    // Directly in this container, by exact name (no path); null when none.
    FilterElement* findFilter(const QString& name) const;
    FilterGroupElement* findGroup(const QString& name) const;

    // Paths are relative to this container, "::" between group names.
    bool hasFilter(const QString& path) const;
    FilterElement* getFilter(const QString& path) const;
    bool hasGroup(const QString& path) const;
    FilterGroupElement* tryGetGroup(const QString& path) const;
    FilterGroupElement* getGroup(const QString& path) const;

    // A disabled block of that factory.
    FilterElement* createFilter(const QString& name, FilterFactoryElement* factory);
    // A block that is not here is ignored.
    void removeFilter(FilterElement* block);
    FilterGroupElement* createGroup(const QString& name);
    // Never inside another custom sensor flow, at any depth.
    EmbeddableGroupElement* createEmbeddableGroup(const QString& name);
    // Poco::NotFoundException for a group that is not here.
    void removeGroup(FilterGroupElement* group);

    // Takes a block or group of another container of the same flow; the
    // engine blocks follow. A move that the engine would refuse (a taken
    // name) changes nothing, and neither does taking a group into itself or
    // into one of its own groups.
    void grabFilter(FilterElement* block);
    void grabGroup(FilterGroupElement* group);

    // Anywhere below this container.
    bool hasDeepFilter(const FilterElement* block) const;
    bool hasDeepGroup(const FilterGroupElement* group) const;
    // Every group below, depth first, each before the groups inside it.
    void getRecursiveGroups(QList<FilterGroupElement*>* out) const;

protected:
    // After this container's encoded name changed from oldPrefix: the engine
    // blocks below follow, all or none.
    void updateFilterPrefix(const QString& oldPrefix);
    // Renames the engine blocks below as if this container's encoded name
    // went from oldPrefix to newPrefix; all or none. Checks first that no
    // new name is taken in the engine.
    void renameEngineBlocks(const QString& oldPrefix, const QString& newPrefix) const;
    void destroyChildren() override;
    // Without events, for destructors.
    void deleteChildren();

private:
    // Blocks and groups tell their container when they take a new name.
    friend class FilterElement;
    friend class FilterGroupElement;
    void reindex(FilterElement* block, const QString& previous);
    void reindex(FilterGroupElement* group, const QString& previous);
    template <class Group> Group* addGroup(Group* group);

    Filters _filters; // owned, creation (or grab) order
    Groups _groups;   // owned, creation (or grab) order
    // By element name; the same elements as the lists, changed with them.
    QHash<QString, FilterElement*> _filterIndex;
    QHash<QString, FilterGroupElement*> _groupIndex;
};

} // namespace Bench
