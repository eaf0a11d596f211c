// Shared by the slide scenes: the slide's size, and the stacking of the
// panels' items in the slide's panel order.
#pragma once

#include "Bench/Export.h"

#include <QSize>

#include <functional>

class QGraphicsItem;
class QGraphicsScene;

namespace Bench
{

class PanelElement;
class SlideElement;

// "width" and "height" of the slide, each read under its flow's lock.
BENCH_CORE_API QSize slideSize(const SlideElement* slide);

// Stacks the items of the slide's panels bottom to top in panel order (0 at
// the bottom), then repaints moved. Panels without an item are skipped.
BENCH_CORE_API void stackInPanelOrder(QGraphicsScene* scene, const SlideElement* slide,
                                      const std::function<QGraphicsItem*(PanelElement*)>& itemOf,
                                      PanelElement* moved);

} // namespace Bench
