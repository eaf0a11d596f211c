// The commit every user-input view makes when the user enters a value: the
// store into Value, then the panel's script, with a refusal shown in the
// "Error" box. GUI thread only.
#pragma once

#include <functional>

namespace Bench
{

class PanelBase;

namespace UserInputCommit
{

// Runs work unless guard is set (a script may run an event loop in which the
// editor signals again), with guard set meanwhile; a Poco::Exception is shown
// in the "Error" box. True when work ran through.
bool guarded(bool& guard, const std::function<void()>& work);

// store (may be empty), then the panel's script unless runScript is false,
// as one guarded step.
bool commit(bool& guard, const PanelBase& panel, const std::function<void()>& store,
            bool runScript = true);

// Executes the panel's "Run".
void runScript(const PanelBase& panel);

} // namespace UserInputCommit
} // namespace Bench
