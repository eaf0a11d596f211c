// Mix-in of the elements that have a place in a scene (groups, blocks,
// panels, exported pins).
#pragma once

#include "Bench/Export.h"

#include <QPoint>

namespace Bench
{

class ElementBase;

class BENCH_CORE_API MoveableElement
{
public:
    static const unsigned Type = 0x8000000;

    virtual ~MoveableElement();
    virtual ElementBase* toElement() = 0;

    const QPoint& getPosition() const { return _position; }
    // Announces a new position, after storing it, through toElement().
    void setPosition(const QPoint& position);
    // Each coordinate is truncated toward zero.
    void setPosition(float x, float y);

private:
    QPoint _position;
};

} // namespace Bench
