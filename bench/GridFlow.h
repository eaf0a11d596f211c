// The flow of the flow scene benchmarks: blocks of the pin test plug-in in a
// grid, GridPitch apart from GridOrigin, each linked to its right and its
// lower neighbour, wrapping round at the grid's edges, so that a flow has
// twice as many links as blocks.
#pragma once

#include "Bench/Testing/PinTestProject.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

const QPointF GridOrigin(100, 100);
const QSizeF GridPitch(160, 100);

// Adds the grid to the project's flow "Main"; blocks is a multiple of columns.
inline std::vector<Bench::FilterElement*> buildGridFlow(Bench::Testing::PinTestProject& project,
                                                        int blocks, int columns)
{
    using namespace Bench;
    std::vector<FilterElement*> made;
    for (int i = 0; i < blocks; ++i)
    {
        FilterElement* block = project.add(project.flow(), "B" + QString::number(i));
        block->setProperty("Inputs", "in,aux");
        block->setPosition(QPointF(GridOrigin.x() + (i % columns) * GridPitch.width(),
                                   GridOrigin.y() + (i / columns) * GridPitch.height())
                               .toPoint());
        made.push_back(block);
    }
    const int rows = blocks / columns;
    for (int i = 0; i < blocks; ++i)
    {
        const int row = i / columns;
        const int column = i % columns;
        RealOutputPinElement* out = made[i]->getOutputPin("out");
        out->attachTo(made[row * columns + (column + 1) % columns]->getInputPin("in"), false);
        out->attachTo(made[((row + 1) % rows) * columns + column]->getInputPin("aux"), false);
    }
    return made;
}
