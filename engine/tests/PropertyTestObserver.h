// An observer for property tests: remembers the name of every property that
// its bag reports as changed.
#pragma once

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyObserver.h"

#include <string>
#include <vector>

class RecordingObserver : public Weft::Core::PropertyObserver
{
public:
    void onPropertyChanged(const Weft::Core::AbstractProperty& property) override
    {
        changes.push_back(property.getName());
    }
    std::vector<std::string> changes;
};
