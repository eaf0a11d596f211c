/*
 * Starts and stops the flows of a project together with the engine and calls the script's onStart
 * and onStop around that. apply() does both parts, while switchFlows() and callCallback() serve
 * callers that track the state themselves. The work on flows runs inside the command guard, which
 * gets the parent widget and a title for its reports.
 */
#include "Bench/FlowRunControl.h"
#include "Bench/CommandGuard.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Exception.h>

#include <QObject>

#include <string>
#include <vector>

namespace Bench
{

namespace
{

const char* const ScriptLanguage = "lua";

// Flows that hold code do not start while their project is not trusted.
void refuseUntrustedCode(const Project& project)
{
    if (Util::System::CodeTrust::isTrusted())
        return;
    // One flow with code is enough to refuse the start, and the message names the first one found.
    // Flows without code do not hinder it.
    for (const FilterManagerElement* flow : project.getFilterManagers())
        if (!ProjectCode::of(*flow).isEmpty())
            throw Poco::NoPermissionException("Flow '" + flow->getElementName().toStdString() +
                                              "' holds code and does not start: the project is "
                                              "not trusted");
}

} // namespace

void FlowRunControl::apply(Project& project, bool started, QWidget* parent)
{
    // onStart runs before the first flow starts and onStop after the flows were told to stop, so
    // the callbacks enclose the run.
    if (started)
        callCallback(true, parent);
    switchFlows(project, started, parent);
    if (!started)
        callCallback(false, parent);
}

void FlowRunControl::switchFlows(Project& project, bool started, QWidget* parent)
{
    const QString title = started ? QObject::tr("Starting flow") : QObject::tr("Stopping flow");
    CommandGuard::run(parent, title, QString(),
                      [&project, started]
                      {
                          // Checked before the loop, so a refusal leaves no flow started. Stopping
                          // needs no trust.
                          if (started)
                              refuseUntrustedCode(project);
                          // The project's flows are switched first and the engine after them, in
                          // both directions.
                          for (FilterManagerElement* flow : project.getFilterManagers())
                              started ? flow->start() : flow->stop();
                          Weft::Core::FlowManager& engine = Weft::Core::FlowManager::instance();
                          started ? engine.startFilterManagers() : engine.stopFilterManagers();
                      });
}

// Calls onStart or onStop without arguments in the script engine. If the engine check fails
// nothing is called, and a failing callback is reported and does not reach the caller.
void FlowRunControl::callCallback(bool started, QWidget* parent)
{
    const QString title = started ? QObject::tr("Starting flow") : QObject::tr("Stopping flow");
    const std::string function = started ? "onStart" : "onStop";
    Util::Scripting::ScriptSession session(title.toStdString(), nullptr);
    if (!session.checkEngine(ScriptLanguage))
        return;
    try
    {
        session.engine().call(function, std::vector<Util::Scripting::ScriptValue>());
    }
    catch (const Poco::NotFoundException&)
    {
        // The script has no such callback.
    }
    catch (...)
    {
        CommandGuard::report(
            parent, title,
            QString("Cannot execute %1() script callback").arg(QString::fromStdString(function)),
            std::current_exception());
    }
}

// False for a project without flows.
bool FlowRunControl::isAnyStarted(const Project& project)
{
    for (const FilterManagerElement* flow : project.getFilterManagers())
        if (flow->isStarted())
            return true;
    return false;
}

// Lets every flow known to the engine process once, in the order the engine lists them. An
// exception ends the round, so the flows after the failing one are not processed.
void FlowRunControl::stepByStep(QWidget* parent)
{
    CommandGuard::run(parent, QObject::tr("Step by step"), QString(),
                      []
                      {
                          Weft::Core::FlowManager& engine = Weft::Core::FlowManager::instance();
                          std::vector<std::string> names;
                          engine.enumerateFilterManagers(names);
                          for (const std::string& name : names)
                          {
                              Weft::Core::FilterManager& flow = engine.getFilterManager(name);
                              flow.enableBlocking(false);
                              // Set up before processOne(), so blocking is enabled again for this
                              // flow even if processing throws, and before the next flow has its
                              // turn.
                              Util::System::ScopeExit restore([&flow]
                                                              { flow.enableBlocking(true); });
                              flow.processOne();
                          }
                      });
}

} // namespace Bench
