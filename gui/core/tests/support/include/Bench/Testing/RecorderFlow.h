// A running flow of recorder blocks (the pin test plug-in's FilterRecorder)
// for tests that restructure a flow: each recorder sends what it reads plus
// its tag, so the value a recorder receives names the chain that fed it. Also
// the test panels, an undo engine on its own stack, and a text picture of
// the tree and the engine links to compare before and after an edit.
#pragma once

#include "Bench/Testing/PinTestProject.h"

#include "Bench/UndoEngine.h"

#include <QPoint>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{

class FilterElement;
class FilterGroupElementBase;
class InputPinElement;
class LinkElement;
class OutputPinElement;
class PanelElement;
class PanelManager;
class PanelPluginElement;
class PinManager;

namespace Testing
{

class RecorderFlow
{
    // First: the undo engine needs the project.
    PinTestProject _blocks;

public:
    // panelsFolder holds the test panels' plug-in.
    RecorderFlow(const char* applicationName, const QString& panelsFolder);
    ~RecorderFlow();

    Project* project() const { return _blocks.project(); }
    FilterManagerElement* flow() const { return _blocks.flow(); }
    FilterManagerElement* otherFlow() const { return _blocks.otherFlow(); }

    // An enabled block of the pin test plug-in.
    FilterElement* add(FilterGroupElementBase* container, const QString& name, const QString& type);
    // An enabled recorder with that tag, at position.
    FilterElement* recorder(FilterGroupElementBase* container, const QString& name, int tag,
                            const QPoint& position = QPoint());
    // An enabled label panel (one input, "value") at position.
    PanelElement* label(PanelManager* manager, const QString& name,
                        const QPoint& position = QPoint());
    // A block's or panel's end is its output "out" or its input "in" (or "value").
    LinkElement* link(PinManager* from, PinManager* to, bool asynchronous = false);
    LinkElement* link(OutputPinElement* from, PinManager* to, bool asynchronous = false);
    LinkElement* link(PinManager* from, InputPinElement* to, bool asynchronous = false);
    LinkElement* link(OutputPinElement* from, InputPinElement* to, bool asynchronous = false);

    // Both flows, without pause between passes.
    void start();
    // Waits, at most a generous deadline, until the recorder reads expected
    // again; the last value it read since the call, or "nothing new".
    std::string awaitReceived(const FilterElement* recorder, double expected) const;

    // Undoes and redoes the last step twice, expecting the snapshot before
    // and after it and the recorder reading value again each time.
    void expectUndoAndRedo(const std::string& before, const std::string& after,
                           const FilterElement* recorder, double value);

    // The batch events ("BeginBatch", "EndBatch") the project sends while
    // action runs.
    std::vector<std::string> batchEventsOf(const std::function<void()>& action) const;

    // Flows with their blocks, groups (exported pins and what they forward)
    // and panels, with positions; the project's panels; the links of the
    // tree and of the engine. Sorted wherever undo promises no order.
    std::string snapshot() const;
    // The snapshot's lines that start with prefix ("border ", "link ", ...).
    std::vector<std::string> lines(const std::string& prefix) const;

    QUndoStack stack;
    UndoEngine undo{_blocks.project(), stack};

private:
    PanelPluginElement* _panels = nullptr;
};

} // namespace Testing
} // namespace Bench
