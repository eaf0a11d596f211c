// One custom sensor flow "Fusion" built in code for the code generator's
// tests, on the code-generation test plug-in with the primitive descriptions
// below and the help a test gives on top (help entries win over them), and a
// builder to run on it with the flow running.
//
// The descriptions: Through (in -> out), Pair (a, b -> out), Stateful (in ->
// out, a self class with a property, a buffer and a constant argument and an
// update function), Feedback (in, loop -> out; "loop" closes the loop) and
// CCode (input -> output) pass on the type and element count of their first
// input; Source (-> out, a float scalar) produces, Sink (in ->) consumes, and
// Sensor (-> data, "f@3") is a sensor. Split (in -> a, b, c, d: optional float
// outputs of one element, by an update function split_update), Binary (a, b ->
// out) and Unary (in -> out, both shaped like their first input) carry the
// operations a test's help gives; the named primitives of generated C come
// with float data shaped like their data input or their properties.
#pragma once

#include "Bench/AST/Dataflow.h"
#include "Bench/AST/DataflowBuilder.h"
#include "Bench/Testing/CodegenProject.h"

#include <QString>

#include <memory>
#include <set>
#include <string>

namespace Bench
{

class EmbeddableGroupElement;
class FilterElement;
class InputPinElement;

namespace Testing
{

class CodegenFlow
{
public:
    explicit CodegenFlow(const QString& help = QString());

    // A block in Fusion.
    FilterElement* add(const QString& name, const QString& type);
    // A block in the flow, outside Fusion.
    FilterElement* addOutside(const QString& name, const QString& type);
    static void link(FilterElement* from, const char* out, FilterElement* to, const char* in);
    // A border input of Fusion exporting to's pin; fed by the sensor "Acc"
    // (made outside on first use) unless told not to.
    InputPinElement* input(const QString& name, FilterElement* to, const char* in,
                           bool fromSensor = true);
    FilterElement* sensor();
    // Fusion's output, exporting from's pin.
    void output(FilterElement* from, const char* out = "out");

    // Starts the flow and builds Fusion; the failure's message, or "" after
    // a build that succeeded.
    std::string build(const std::set<std::string>& symbols = {});

    CodegenProject project;
    EmbeddableGroupElement* fusion;
    AST::Dataflow dataflow;
    std::unique_ptr<AST::DataflowBuilder> builder;

private:
    FilterElement* _sensor = nullptr;
};

} // namespace Testing
} // namespace Bench
