// A text of everything an undo must bring back: the element tree with
// positions, property values and enabled states, exported pins, shared pins,
// links with their kind and engine state, slides and their panels, and the
// blocks each engine flow holds. Two snapshots compare as strings.
#pragma once

#include <QStringList>

#include <string>

namespace Bench
{

class Project;

namespace Testing
{

// ignored: names of properties left out, such as counters a running flow
// keeps changing.
std::string snapshotOf(const Project& project, const QStringList& ignored = QStringList());

} // namespace Testing
} // namespace Bench
