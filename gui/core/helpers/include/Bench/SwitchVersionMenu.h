// A menu that moves blocks or panels to another loaded version of the plug-in
// they come from. Its context is a plug-in or one of its factories; its
// entries are the other loaded versions of that plug-in, lowest first, and
// choosing one rebinds the instances (the context's, or those set
// explicitly) to the factory of the same name in that version, as one undo
// step when several move. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/Export.h"

#include <QMenu>
#include <QSet>

class QAction;

namespace Bench
{

class ElementBase;
class PluginElement;

class BENCH_CORE_API SwitchVersionMenu : public QMenu, public ElementObserver
{
    Q_OBJECT

public:
    using Instances = QSet<ElementBase*>;

    explicit SwitchVersionMenu(QWidget* parent = nullptr);
    ~SwitchVersionMenu() override;

    // Refreshes title and entries unless the element already is the context.
    void setContext(ElementBase* element);
    ElementBase* getContext() const { return _context; }
    // Refreshes nothing: the owner sets the instances before the context.
    void setInstances(const Instances& instances);
    void setCountVisible(bool visible);
    bool isCountVisible() const { return _countVisible; }

    // The context's plug-in: the context itself or a factory's parent.
    PluginElement* getPluginContext() const;
    // The explicit set when there is one, else the context's instances.
    Instances getInstances() const;
    bool hasOtherVersions() const;

    // A plug-in's instances over all its factories, or a factory's.
    static Instances instancesOf(const ElementBase* element);
    static bool hasInstances(const ElementBase* element);
    // Null for an empty set, an element that is not a block or a panel, or
    // elements of different plug-ins.
    static PluginElement* commonPluginOf(const Instances& elements);
    // All blocks or all panels; the empty set is compatible.
    static bool isCompatible(const Instances& elements);

Q_SIGNALS:
    // After every switch, failed or not.
    void versionSwitched();

protected:
    void elementEvent(const ElementEvent& event) override;

private Q_SLOTS:
    void onTriggered(QAction* action);

private:
    void updateTitle();
    void updateItems();
    // Moves every instance; all failures come as one exception at the end.
    void switchInstances(const Instances& instances, const QString& version);

    ElementBase* _context = nullptr; // not owned; cleared when it is destroyed
    ElementObserverHandler _contextHandler;
    Instances _instances; // not owned
    bool _countVisible = false;
};

} // namespace Bench
