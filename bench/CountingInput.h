// An input pin of no block that counts the values an output flushes to it,
// read from the benchmark's thread while a flow's worker writes.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <atomic>
#include <cstdint>

class CountingInput : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    CountingInput() : Pin("", nullptr), InputPin("", nullptr) {}
    void pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value) override
    {
        ++count;
        InputPin::pushData(value);
    }
    std::atomic<std::uint64_t> count{0};
};
