// The flow scene benchmarks of Select all, Delete and Undo in the main window.
#pragma once

// Registers them; the window they share holds the one project there may be.
void registerDeleteBenchmarks();
// Removes that window and its project, if any.
void releaseDeleteBenchmarks();
