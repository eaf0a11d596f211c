/*
 * Builds a small flow around one "Split" block with a configurable set of output pins, generates C
 * from it and runs that C on the host to get its printed results as text. The constructor adds the
 * block and its input, output() then attaches the flow's result, and run() needs both, because it
 * sizes the result buffer from the count output() stored. The shapes drive both the block's help
 * text and the C stub for its update function, so the two agree on pin sizes.
 */
#include "Bench/Testing/SplitFlow.h"

#include "Bench/Testing/GeneratedC.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"

#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

// The order matters: it sets the stub's parameter order and each pin's mask bit, 1, 2, 4 and 8.
const char* const Pins[] = {"a", "b", "c", "d"};

int sizeOf(const std::vector<Shape>& shapes, const std::string& pin)
{
    for (const Shape& shape : shapes)
    {
        if (pin == shape.pin)
            return shape.rows * shape.cols;
    }
    // A pin without a shape counts as a single value, so the stub can still write one element to
    // it.
    return 1;
}

QString helpOf(const std::vector<Shape>& shapes, int inputCount)
{
    QString help = QString("<filter name='Sensor'><sensor-format>s8@%1</sensor-format></filter>"
                           "<filter name='Split'><outputpins>")
                       .arg(inputCount);
    for (const Shape& shape : shapes)
        help += QString("<pin dynamicname='%1'><matrix-rows>%2</matrix-rows>"
                        "<matrix-cols>%3</matrix-cols></pin>")
                    .arg(shape.pin)
                    .arg(shape.rows)
                    .arg(shape.cols);
    return help + "</outputpins></filter>";
}

} // namespace

SplitFlow::SplitFlow(const std::vector<Shape>& shapes, int inputCount, const QString& help)
    : f(helpOf(shapes, inputCount) + help), _shapes(shapes), _inputCount(inputCount)
{
    split = f.add("Split", "Split");
    f.input("In", split, "in");
}

void SplitFlow::output(FilterElement* from, const char* pin, int count)
{
    f.output(from, pin);
    _outputCount = count;
    // A single value has the plain format "f"; a count of 3 gives "f@3".
    f.fusion->setProperty("Format", count == 1 ? "f" : "f@" + std::to_string(count));
}

std::string SplitFlow::text() const
{
    return generateFlow(f.dataflow);
}

std::string SplitFlow::run(const std::vector<std::vector<double>>& calls,
                           const std::string& blockCode) const
{
    std::ostringstream code;
    code << "static int split_update(const float* in, uint32_t n";
    for (const char* pin : Pins)
        code << ", float* " << pin << ", uint8_t* " << pin << "_ok";
    // The first input value is a bit mask of the pins to send; the values follow, packed without
    // gaps for skipped pins. With single-value pins, {5, 1, 2} sends 1 on a and 2 on c. Once the
    // input runs out, the stub fills with 0.
    code << ")\n{\n    uint32_t at = 1, k;\n    uint32_t mask = (uint32_t)in[0];\n";
    int bit = 1;
    for (const char* pin : Pins)
    {
        code << "    if (mask & " << bit << ")\n    {\n        for (k = 0; k < "
             << sizeOf(_shapes, pin) << "; ++k)\n            " << pin
             << "[k] = at < n ? in[at++] : 0;\n        *" << pin << "_ok = 1;\n    }\n";
        bit *= 2;
    }
    // Values print rounded to tenths, without a fraction when it is zero: 2.26 gives "2.3", 3
    // gives "3".
    code << "    return 0;\n}\n\n"
         << R"(static void show_value(float v)
{
    long tenths = (long)(v * 10 + (v < 0 ? -0.5f : 0.5f));
    if (tenths < 0)
    {
        put_text("-");
        tenths = -tenths;
    }
    put_int(tenths / 10);
    if (tenths % 10)
    {
        put_text(".");
        put_int(tenths % 10);
    }
}

static void show(int r, const float* result, int count, uint8_t ok)
{
    int k;
    put_int(ok);
    if (ok)
    {
        put_text(":");
        for (k = 0; k < count; ++k)
        {
            put_text(" ");
            show_value(result[k]);
        }
    }
    if (r)
    {
        put_text(" r=");
        put_int(r);
    }
    put_text("\n");
}
)" << blockCode;

    std::ostringstream body;
    body << "init(); subscribe_event(); unsubscribe_event(); period_event(1);\n"
         << "accelerometer_period_event(1);\naccelerometer_data_event(0, 0, 0);\n";
    for (const auto& call : calls)
    {
        // A call may be shorter than the input count, as C zeroes the remaining elements, but not
        // longer.
        body << "{\n    float in[" << _inputCount << "] = {";
        for (std::size_t k = 0; k < call.size(); ++k)
            body << (k ? ", " : "") << call[k];
        // The stub only ever sets ok to 1, so a printed 9 means that the update left it untouched.
        body << "};\n    float result[" << _outputCount << "];\n    uint8_t ok = 9;\n"
             << "    int r = fusion_In_update(&self, in, result, &ok);\n"
             << "    show(r, result, " << _outputCount << ", ok);\n}\n";
    }
    std::string output = runOnHostChecked(text(), code.str(), body.str());
    const std::string entryPoints = "subscribe\nunsubscribe\nperiod 1\n";
    // Only an exact match is cut off; otherwise the whole output stays visible to the caller.
    if (output.compare(0, entryPoints.size(), entryPoints) == 0)
        output.erase(0, entryPoints.size());
    return output;
}

} // namespace Testing
} // namespace Bench
