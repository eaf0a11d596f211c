/*
 * Supplies the text of a sample C program that keeps the largest absolute value of its first three
 * inputs and sends it on only when it grows. From a fresh state, input 1, -3, 2 traces X and Y and
 * outputs 3.
 */
#include "Hub/CCodeSample.h"

namespace Hub
{

const std::string& getCCodeSampleProgram()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The raw literal ends at the first closing parenthesis followed directly by a double
    // quote; the C text must not contain that pair.
    static const std::string program = R"(/*
 * CCode sample.
 * Shows how to implement a CCode block.
 * This sample compute maximum value.
 * It traces each axis that brings a new maximum.
 *
 * The block calls init() once, then data_event() for every input matrix.
 * The input buffer holds InputSize floats, the output buffer OutputSize
 * floats. Set *outputValid to 1 to send the output buffer on.
 */

/*
 * State of the program.
 * Static data keeps its value from one call to the next.
 */
static struct
{
    float max;
} state;

/*
 * Absolute value of a float.
 */
static float absolute(float value)
{
    return value < 0 ? -value : value;
}

/*
 * init()
 * Called once after a compile and after each Reset,
 * before the next data event.
 */
static void init()
{
    state.max = 0;
}

/*
 * data_event()
 * Called with each new input.
 * input: InputSize floats; output: OutputSize floats.
 * Returns 0 on success; any other value is reported as an error.
 * dbg_trace() writes one line to the log.
 */
static char data_event(const float* input, float* output, char* outputValid)
{
    char changed = 0;
    if (absolute(input[0]) > state.max) {
        state.max = absolute(input[0]);
        dbg_trace("Got new max on X");
        changed = 1;
    }
    if (absolute(input[1]) > state.max) {
        state.max = absolute(input[1]);
        dbg_trace("Got new max on Y");
        changed = 1;
    }
    if (absolute(input[2]) > state.max) {
        state.max = absolute(input[2]);
        dbg_trace("Got new max on Z");
        changed = 1;
    }
    if (changed) {
        output[0] = state.max;
        *outputValid = 1;
    }
    return 0;
}
)";
    return program;
}

} // namespace Hub
