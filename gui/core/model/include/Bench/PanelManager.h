// Mix-in of the elements that hold panels (the project, groups and slides):
// the panels in stacking order, index 0 first. The panels are element
// children of the manager's element and are destroyed through it. GUI thread
// only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QString>

#include <string>

namespace Bench
{

class ElementBase;
class PanelElement;
class PanelFactoryElement;

class BENCH_CORE_API PanelManager
{
public:
    using Panels = QList<PanelElement*>;

    virtual ~PanelManager();

    // A new, disabled panel of that factory, last in the stack.
    virtual PanelElement* createPanel(const QString& name, PanelFactoryElement* factory);
    virtual void removePanel(PanelElement* panel);
    // Only sortable managers change their stacking order.
    virtual bool isPanelSortable() const { return false; }
    virtual ElementBase* toElement() = 0;
    // The style sheet the manager's panels take as their default.
    virtual std::string getDefaultStyleSheet() const = 0;

    const Panels& getPanels() const { return _panels; }
    // -1 when the panel is not here.
    int getPanelIndex(const PanelElement* panel) const;
    PanelElement* getPanel(const QString& name) const;
    PanelElement* getPanel(int index) const;
    bool hasPanel(const QString& name) const;
    void removePanels();

    // An index outside the stack does nothing.
    void movePanel(PanelElement* panel, int index);
    // Just above other; to the bottom (index 0) when other is null.
    void movePanelAfter(PanelElement* panel, PanelElement* other);
    // Takes a panel of another manager; it comes last in the stack.
    void grabPanel(PanelElement* panel);
    // The default style sheet of every enabled panel.
    void setDefaultStyleSheet(const std::string& styleSheet);

private:
    PanelElement* findPanel(const QString& name) const;
    const ElementBase* element() const { return const_cast<PanelManager*>(this)->toElement(); }

    Panels _panels; // children of toElement(), stacking order
};

} // namespace Bench
