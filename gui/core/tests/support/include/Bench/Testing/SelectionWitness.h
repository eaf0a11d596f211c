// A view of the shared selection that writes down every selection it is told.
#pragma once

#include "Bench/SelectionableObject.h"

#include <QSet>

#include <vector>

namespace Bench
{
namespace Testing
{

class SelectionWitness : public SelectionableObject
{
public:
    void onSelectionChanged(const QSet<ElementBase*>& elements) override
    {
        told.push_back(elements);
    }

    std::vector<QSet<ElementBase*>> told;
};

} // namespace Testing
} // namespace Bench
