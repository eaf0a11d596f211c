// An item whose outer size can be set from outside (found by a dynamic cast).
#pragma once

#include "Bench/Export.h"

#include <QSizeF>

namespace Bench
{

class BENCH_CORE_API ResizeableItem
{
public:
    virtual ~ResizeableItem();
    virtual void resizeItem(const QSizeF& outerSize) = 0;
};

} // namespace Bench
