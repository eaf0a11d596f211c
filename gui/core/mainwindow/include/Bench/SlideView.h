// The graphics view of the slide show window. It adds nothing to its base:
// it is a type of its own so that style sheets can select it
// ("Bench--SlideView").
#pragma once

#include "Bench/Export.h"

#include <QGraphicsView>

namespace Bench
{

class BENCH_CORE_API SlideView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit SlideView(QWidget* parent = nullptr) : QGraphicsView(parent) {}
};

} // namespace Bench
