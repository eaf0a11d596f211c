// The call adapters: every supported shape passes the inputs, then the
// outputs, in order; every other shape is refused.
#include "Weft/Blocks/CSharedLib/StepFunctionCall.h"

#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using Weft::Blocks::CSharedLib::StepFunctionCall;

namespace
{

std::vector<const void*> received;

// A step function of count pointer parameters that notes them.
template <class Sequence> struct Recorder;
template <std::size_t... K> struct Recorder<std::index_sequence<K...>>
{
    template <std::size_t> using Pointer = const double*;
    static int step(Pointer<K>... pointers)
    {
        received = {static_cast<const void*>(pointers)...};
        return int(sizeof...(K)) + 1000;
    }
};

template <std::size_t Count> void* recorder()
{
    return reinterpret_cast<void*>(&Recorder<std::make_index_sequence<Count>>::step);
}

template <std::size_t... Count> std::array<void*, 17> recorders(std::index_sequence<Count...>)
{
    return {{recorder<Count>()...}};
}

} // namespace

TEST(StepFunctionCallTest, EverySupportedShapePassesInputsThenOutputs)
{
    const std::array<void*, 17> functions = recorders(std::make_index_sequence<17>());
    std::array<double, 8> inputValues{};
    std::array<double, 8> outputValues{};
    std::array<const double*, 8> inputs{};
    std::array<double*, 8> outputs{};
    for (int i = 0; i < 8; ++i)
    {
        inputs[i] = &inputValues[i];
        outputs[i] = &outputValues[i];
    }
    int shapes = 0;
    for (int n = 0; n <= 8; ++n)
    {
        for (int m = n == 0 ? 0 : 1; m <= (n == 0 ? 0 : 8); ++m)
        {
            SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m));
            StepFunctionCall call;
            call.set(functions[n + m], n, m);
            ASSERT_TRUE(call.isSet());
            received.clear();
            EXPECT_EQ(1000 + n + m, call.call(inputs.data(), outputs.data()));
            std::vector<const void*> expected(inputs.begin(), inputs.begin() + n);
            expected.insert(expected.end(), outputs.begin(), outputs.begin() + m);
            EXPECT_EQ(expected, received);
            ++shapes;
        }
    }
    EXPECT_EQ(65, shapes);
}

TEST(StepFunctionCallTest, OtherShapesAreRefusedAndKeepNoAdapter)
{
    const std::vector<std::pair<int, int>> shapes = {{1, 0}, {0, 1}, {9, 1},  {1, 9},
                                                     {9, 9}, {0, 8}, {-1, 1}, {1, -1}};
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(std::to_string(shape.first) + " x " + std::to_string(shape.second));
        StepFunctionCall call;
        call.set(recorder<2>(), 1, 1);
        WeftTest::expectFailure([&] { call.set(recorder<2>(), shape.first, shape.second); },
                                "Not implemented", "number of I/O not supported yet");
        EXPECT_FALSE(call.isSet());
    }
}

TEST(StepFunctionCallTest, ANullFunctionOrAResetKeepsNoAdapter)
{
    StepFunctionCall call;
    call.set(nullptr, 9, 0);
    EXPECT_FALSE(call.isSet());
    call.set(recorder<0>(), 0, 0);
    EXPECT_TRUE(call.isSet());
    call.reset();
    EXPECT_FALSE(call.isSet());
}
