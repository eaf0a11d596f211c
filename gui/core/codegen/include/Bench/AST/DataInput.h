// An input of the custom sensor flow being generated: the sensor or other
// custom sensor flow behind one of its exported input pins, the format of its
// events and the edge to the block input it feeds.
#pragma once

#include "Bench/AST/DataDefinition.h"
#include "Bench/AST/Edge.h"

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class ElementBase;

namespace AST
{

struct DataInput
{
    std::string name;       // of the exported pin
    std::string symbol;     // C name
    std::string sensorType; // the sensor's type, or "custom<id>" for a custom sensor flow
    ElementBase* dependency = nullptr; // not owned
    DataFormatDefinition data;
    int padding = 0;
    std::unique_ptr<Primitive::Edge> edge;
    std::vector<Primitive::Node*> nodes; // what its update function computes, in order
};

} // namespace AST
} // namespace Bench
