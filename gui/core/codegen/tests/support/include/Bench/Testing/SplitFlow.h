// A custom sensor flow whose input feeds a Split block, for tests that drive
// generated nodes with chosen values and availability: each call's first
// value is a mask of the Split outputs a, b, c, d (1, 2, 4, 8) that carry
// data in that call, and their values follow in that order. The sensor's
// events are small integers ("s8"), so that the raw update of an input of
// many values stays within its 64 bytes.
#pragma once

#include "Bench/Testing/CodegenFlow.h"

#include <QString>

#include <string>
#include <vector>

namespace Bench
{

class FilterElement;

namespace Testing
{

struct Shape
{
    const char* pin; // "a" to "d"
    int rows;
    int cols;
};

class SplitFlow
{
public:
    // shapes: of the Split outputs used (others are 1 x 1); inputCount: the
    // values of every call, mask included; help: on top of Split's.
    SplitFlow(const std::vector<Shape>& shapes, int inputCount, const QString& help = QString());

    FilterElement* add(const QString& name, const QString& type) { return f.add(name, type); }
    // The flow's output from that pin, of count float values.
    void output(FilterElement* from, const char* pin, int count);

    std::string build() { return f.build(); }
    std::string text() const;
    // Runs the input's update function once per call and prints a line for
    // each: the result flag, then ":" and the values when it is set, then
    // " r=<value>" when the function did not return 0. Runs on the host,
    // plain and sanitized (runOnHostChecked).
    std::string run(const std::vector<std::vector<double>>& calls,
                    const std::string& blockCode = std::string()) const;

    CodegenFlow f;
    FilterElement* split;

private:
    std::vector<Shape> _shapes;
    int _inputCount;
    int _outputCount = 1;
};

} // namespace Testing
} // namespace Bench
