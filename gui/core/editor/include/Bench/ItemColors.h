// Colours the editor items take from the model and the user settings, read
// anew at each call so that a changed value shows at the next repaint.
#pragma once

#include "Bench/Export.h"

#include <QBrush>
#include <QColor>

namespace Bench
{

class ElementBase;

// A flow's "Color" (read under its lock); invalid without a flow or a value.
BENCH_CORE_API QColor flowColor(const ElementBase* flow);
// The fill of a block or group that runs in this mode (a RunningMode value).
BENCH_CORE_API QColor runningModeColor(int runningMode);
// Texts on a fill: black on a light one, light grey on a dark one and on one
// of exactly half brightness.
BENCH_CORE_API QColor textColorOn(const QColor& fill);
// Diagonal stripes of stripe over ground, ten pixels apart: the look of an
// element that has no running instance.
BENCH_CORE_API QBrush diagonalStripes(const QColor& ground, const QColor& stripe);

} // namespace Bench
