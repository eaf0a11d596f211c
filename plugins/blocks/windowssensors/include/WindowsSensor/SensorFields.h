// The data fields of each supported sensor type: what its reports list, in
// order, and which fields its change sensitivity is written under.
#pragma once

#include "WindowsSensor/SensorTypes.h"

#include <vector>

namespace WindowsSensor
{

// One entry of a report list: a field, or chosen elements of a float vector.
struct ReportSlot
{
    DataField field;
    // Vector elements taken, in list order; empty for a number.
    std::vector<int> elements;
};

struct SensorFields
{
    // Before the time stamp.
    std::vector<ReportSlot> report;
    // The first is the one read back.
    std::vector<DataField> changeSensitivity;
};

// Empty lists for types without data conversion.
const SensorFields& sensorFields(SensorType type);

} // namespace WindowsSensor
