/*
 * Stores an element's position and announces each real change with an event.
 */
#include "Bench/MoveableElement.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementEvents.h"

namespace Bench
{

MoveableElement::~MoveableElement() = default;

void MoveableElement::setPosition(const QPoint& position)
{
    if (position == _position)
        return;
    // Built before the assignment, because it must carry the old position.
    MoveElementEvent event(this, _position);
    _position = position;
    toElement()->sendEvent(event);
}

void MoveableElement::setPosition(float x, float y)
{
    // Conversion to int truncates toward zero.
    setPosition(QPoint(static_cast<int>(x), static_cast<int>(y)));
}

} // namespace Bench
