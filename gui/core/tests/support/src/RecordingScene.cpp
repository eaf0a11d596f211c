/*
 * Logs the custom item events that reach a graphics scene, then lets the scene handle them as
 * usual. Each entry has the numeric event type and, for known types, the element's name.
 */
#include "Bench/Testing/RecordingScene.h"

#include "Bench/GraphicItemEvents.h"
#include "Bench/PinElement.h"

namespace Bench
{
namespace Testing
{

std::string describeItemEvent(QEvent* event)
{
    const std::string type = std::to_string(int(event->type()));
    const ElementBase* element = nullptr;
    // The event type decides which cast is valid; other types leave the element null and yield the
    // number alone.
    switch (int(event->type()))
    {
    case DestroyItemEvent::EventType:
        element = static_cast<DestroyItemEvent*>(event)->getElement();
        break;
    case MovePinItemEvent::EventType:
        element = static_cast<MovePinItemEvent*>(event)->getPin();
        break;
    case CreateItemEvent::EventType:
        element = static_cast<CreateItemEvent*>(event)->getPin();
        break;
    default:
        break;
    }
    return element ? type + " " + element->getElementName().toStdString() : type;
}

bool RecordingScene::event(QEvent* event)
{
    // Both ends count, so types 1000 to 1005 are logged.
    if (event->type() >= QEvent::Type(1000) && event->type() <= QEvent::Type(1005))
        _log.push_back("scene: " + describeItemEvent(event));
    return QGraphicsScene::event(event);
}

} // namespace Testing
} // namespace Bench
