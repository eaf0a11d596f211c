// A table of custom sensor flows of the shipped embeddable blocks run back to
// back: each built, generated, and fed one recorded input on the desktop;
// then all the generated flows in one host program, compiled once with
// arm-none-eabi-gcc, and those marked run on the emulated Cortex-M4 in one
// more program. Every disagreement is a test failure naming its case.
#pragma once

#include "Bench/Testing/EmbeddableFlow.h"

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

struct BackToBackCase
{
    std::string name;
    std::string sensorFormat;
    std::string outputFormat;
    // Builds the flow between f.in and f.output.
    std::function<void(EmbeddableFlow& f)> build;
    // Events of the first input.
    std::vector<Values> events;
    bool onCortexM4 = false;
    // What the flow must answer, where the desktop cannot tell: a flow whose
    // loop starts from a Feedback's "initial", which the desktop block does
    // not send. Empty: the desktop's answers.
    std::function<Answers(const std::vector<Values>& events)> reference;
};

void expectBackToBack(const std::vector<BackToBackCase>& cases);

} // namespace Testing
} // namespace Bench
