// A graphics scene that writes the item events it receives into a log, as
// "scene: <type>[ <element name>]".
#pragma once

#include "Bench/Testing/TestElement.h"

#include <QGraphicsScene>

class QEvent;

namespace Bench
{
namespace Testing
{

// "<type>", followed by the name of the element the event carries, if any.
std::string describeItemEvent(QEvent* event);

class RecordingScene : public QGraphicsScene
{
public:
    explicit RecordingScene(EventLog& log) : _log(log) {}
    bool event(QEvent* event) override;

private:
    EventLog& _log;
};

} // namespace Testing
} // namespace Bench
