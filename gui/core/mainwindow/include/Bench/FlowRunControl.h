// Starts, stops and steps the project's flows for the main window's run
// commands, with the scripts' "onStart" and "onStop" callbacks. A failure is
// shown in a box and the command goes on, so nothing is thrown. GUI thread only.
#pragma once

#include "Bench/Export.h"

class QWidget;

namespace Bench
{

class Project;

class BENCH_CORE_API FlowRunControl
{
public:
    // Starting: "onStart", then every flow and the engine. Stopping: the
    // flows and the engine, then "onStop". A script without the callback is
    // quiet; no Lua engine is reported through the script listener.
    static void apply(Project& project, bool started, QWidget* parent);
    // The flows and the engine alone, without the callbacks.
    static void switchFlows(Project& project, bool started, QWidget* parent);
    // "onStart" (started) or "onStop" alone, reported as apply reports it.
    static void callCallback(bool started, QWidget* parent);
    // Whether at least one flow of the project runs.
    static bool isAnyStarted(const Project& project);
    // One pass of every flow of the engine, in its order, without blocking.
    static void stepByStep(QWidget* parent);
};

} // namespace Bench
