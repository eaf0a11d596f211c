// The algorithm's entry points: unit scalings, the configured flag, the words
// a record leaves alone, the timestamps' sequence, initial biases, the two
// forms of every entry point and the recorded raw stream end to end.
#include "AgmStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Four copies of the 0x5A byte that filledOutput writes, so a word still equal to it counts as
// left alone.
constexpr int32_t Sentinel = 0x5A5A5A5A;

enum ScalingKind
{
    FXP_AGM_ACC_INPUT,
    FXP_AGM_GYR_SHIFT,
    FXP_AGM_GYR_CALIBRATION_INPUT,
    FXP_AGM_GYR_RATE_OUTPUT,
    FXP_AGM_GYR_BIAS_OUTPUT,
    FXP_AGM_GYR_BIAS_INPUT,
    FXP_AGM_MAG_INPUT,
    FXP_AGM_TEMPERATURE,
    FXP_AGM_ELAPSED
};

// The operands are 64 bits wide because the elapsed-time rows hold full timestamps; the other
// scalings take them narrowed to 32 bits or less.
struct ScalingRow
{
    ScalingKind kind;
    long long a, b, c, result;
};

const ScalingRow ScalingRows[] = {
#include "AgmScalingRows.h"
};

// Dispatches a row to the scaling under test and ignores the operands that scaling doesn't take.
// Leaving out a default lets the compiler warn about an enumerator without a case; the final -1
// serves only values outside the enumeration.
long long scaled(const ScalingRow& row)
{
    const auto a = static_cast<int32_t>(row.a), b = static_cast<int32_t>(row.b),
               c = static_cast<int32_t>(row.c);
    switch (row.kind)
    {
    case FXP_AGM_ACC_INPUT:
        return vltn_agm_acc_input(a, b);
    case FXP_AGM_GYR_SHIFT:
        return vltn_agm_gyr_shift(a);
    case FXP_AGM_GYR_CALIBRATION_INPUT:
        return vltn_agm_gyr_calibration_input(a);
    case FXP_AGM_GYR_RATE_OUTPUT:
        return vltn_agm_gyr_rate_output(a);
    case FXP_AGM_GYR_BIAS_OUTPUT:
        return vltn_agm_gyr_bias_output(a);
    case FXP_AGM_GYR_BIAS_INPUT:
        return vltn_agm_gyr_bias_input(a);
    case FXP_AGM_MAG_INPUT:
        return vltn_agm_mag_input(a, b);
    case FXP_AGM_TEMPERATURE:
        return vltn_agm_temperature(static_cast<int16_t>(a), b, c);
    case FXP_AGM_ELAPSED:
        return vltn_agm_elapsed(static_cast<uint64_t>(row.a), static_cast<uint64_t>(row.b));
    }
    return -1;
}

TEST(FxpAlgoAgm, scalingsMatchTheExactIntegers)
{
    int n = 0;
    for (const ScalingRow& row : ScalingRows)
        EXPECT_EQ(scaled(row), row.result) << "row " << n++ << " kind " << row.kind << " (" << row.a
                                           << ", " << row.b << ", " << row.c << ")";
}

// Lays the output out as the 32-bit words that the tests index, with the mask as word 0. memcpy
// makes the copy without breaking the aliasing rules.
std::vector<int32_t> words(const AlgoAgmOutput& output)
{
    std::vector<int32_t> w(sizeof(output) / 4);
    std::memcpy(w.data(), &output, sizeof(output));
    return w;
}

// The mask word gets the pattern as well, so a call that should set or clear it can't pass by
// leaving it alone.
AlgoAgmOutput filledOutput()
{
    AlgoAgmOutput output;
    std::memset(&output, 0x5A, sizeof(output));
    return output;
}

AlgoAgmConfig streamConfig()
{
    AlgoAgmConfig config;
    fxp_agm_config(&fxpAgmTurnsStream, &config);
    return config;
}

// Sensor values come from the first stream record, so tests vary only mask and time. The time is
// split into two 32-bit halves: 2^32 + 2000 becomes high 1 and low 2000.
AlgoAgmInput record(int32_t mask, uint64_t time)
{
    AlgoAgmInput input;
    fxp_agm_input(&fxpAgmTurnsStream.records[0], &input);
    input.mask = mask;
    input.timestampLow = static_cast<uint32_t>(time);
    input.timestampHigh = static_cast<uint32_t>(time >> 32);
    return input;
}

struct State
{
    std::unique_ptr<AlgoAgmState> state = std::make_unique<AlgoAgmState>();

    explicit State(const AlgoAgmConfig& config)
    {
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and can't
        // be used in a constructor.
        EXPECT_EQ(VltnAlgoAGM_Init_r(state.get(), &config), 0);
    }
    AlgoAgmState* operator->() { return state.get(); }
    AlgoAgmState* get() { return state.get(); }
};

TEST(FxpAlgoAgm, processingBeforeConfigurationOnlyClearsTheMask)
{
    auto state = std::make_unique<AlgoAgmState>();
    // Zeroing makes the configured word 0, as in a state that Init has not yet set up.
    std::memset(state.get(), 0, sizeof(AlgoAgmState));
    AlgoAgmOutput output = filledOutput();
    const AlgoAgmInput input = record(VLTN_AGM_ACC | VLTN_AGM_GYR | VLTN_AGM_MAG, 1000);
    VltnAlgoAGM_Process_r(state.get(), &input, &output);
    const std::vector<int32_t> w = words(output);
    EXPECT_EQ(w[0], 0);
    for (std::size_t i = 1; i < w.size(); ++i)
        EXPECT_EQ(w[i], Sentinel) << "word " << i;
}

TEST(FxpAlgoAgm, missingArgumentsAreRefused)
{
    const AlgoAgmConfig config = streamConfig();
    auto state = std::make_unique<AlgoAgmState>();
    // The non-zero fill shows whether a refused Init wrote the configured word.
    std::memset(state.get(), 0x33, sizeof(AlgoAgmState));
    EXPECT_EQ(VltnAlgoAGM_Init_r(nullptr, &config), VLTN_AGM_REFUSED);
    EXPECT_EQ(VltnAlgoAGM_Init_r(state.get(), nullptr), VLTN_AGM_REFUSED);
    EXPECT_EQ(state->configured, 0x33333333);
    AlgoAgmOutput output = filledOutput();
    // Even without state and input the mask must be cleared, so that a caller doesn't take old
    // output words for new ones.
    VltnAlgoAGM_Process_r(nullptr, nullptr, &output);
    EXPECT_EQ(output.mask, 0);
}

// Which words a record writes: its sensors' own, and with the gyroscope the
// orientation words and the temperature.
TEST(FxpAlgoAgm, recordsWriteTheirSensorsWordsOnly)
{
    struct Case
    {
        int32_t mask;
        int32_t outputMask;
        std::vector<std::pair<int, int>> written; // [first, last] word ranges
    };
    // The output masks combine like the inputs: 0x7A | 0x01 | 0x04 is 0x7F, and the word ranges of
    // the three sensors join without gaps to 1 through 46.
    const std::vector<Case> cases = {
        {VLTN_AGM_GYR, 0x7A, {{11, 20}, {31, 46}}},
        {VLTN_AGM_ACC, 0x01, {{1, 10}}},
        {VLTN_AGM_MAG, 0x04, {{21, 30}}},
        {VLTN_AGM_ACC | VLTN_AGM_GYR | VLTN_AGM_MAG, 0x7F, {{1, 46}}},
    };
    for (const Case& c : cases)
    {
        State state(streamConfig());
        AlgoAgmOutput output = filledOutput();
        const AlgoAgmInput input = record(c.mask, 1000);
        VltnAlgoAGM_Process_r(state.get(), &input, &output);
        const std::vector<int32_t> w = words(output);
        EXPECT_EQ(w[0], c.outputMask) << "mask " << c.mask;
        for (int i = 1; i < static_cast<int>(w.size()); ++i)
        {
            bool written = false;
            for (const auto& [first, last] : c.written)
                written = written || (i >= first && i <= last);
            // Words inside the ranges aren't compared: the loop checks what a record leaves alone,
            // not the values it writes.
            if (!written)
            {
                EXPECT_EQ(w[i], Sentinel) << "mask " << c.mask << " word " << i;
            }
        }
    }
    // The temperature of the configured offset: raw 0.
    State state(streamConfig());
    AlgoAgmOutput output = filledOutput();
    const AlgoAgmInput input = record(VLTN_AGM_GYR, 1000);
    VltnAlgoAGM_Process_r(state.get(), &input, &output);
    EXPECT_EQ(output.temperature, fxpAgmTurnsStream.temperatureOffset);
}

// The fusion steps with the time since the last gyroscope record while the
// records follow each other, else with the configured periods.
TEST(FxpAlgoAgm, timestampsInSequenceSetTheFusionPeriods)
{
    struct Case
    {
        uint64_t first, second;
        int32_t gyrPeriod, accPeriod;
    };
    const AlgoAgmConfig config = streamConfig();
    // A gap of 499999 is still used, while 500000 falls back to the configured periods, as do a
    // first time of 0 and a gap of 0. In the last row the low half wraps from 4294966296 to 2000
    // while the gap stays 3000.
    const std::vector<Case> cases = {
        {1000, 1000 + 4000, 4000, 4000},
        {1000, 1000 + 499999, 499999, 499999},
        {1000, 1000 + 500000, config.gyrPeriod, config.accPeriod},
        {0, 20000, config.gyrPeriod, config.accPeriod},
        {20000, 20000, config.gyrPeriod, config.accPeriod},
        {(1ull << 32) - 1000, (1ull << 32) + 2000, 3000, 3000},
    };
    for (const Case& c : cases)
    {
        State state(config);
        AlgoAgmOutput output;
        const AlgoAgmInput gyro = record(VLTN_AGM_GYR, c.first);
        VltnAlgoAGM_Process_r(state.get(), &gyro, &output);
        // A zero timestamp is never stored: only the gyroscope step follows.
        const AlgoAgmInput both = record(VLTN_AGM_ACC | VLTN_AGM_GYR, c.second);
        VltnAlgoAGM_Process_r(state.get(), &both, &output);
        // The fusion parameters keep the periods in use, so they are read after the second record,
        // the first one that has a predecessor.
        EXPECT_EQ(state->fusion.params.word[SPP_GYR_US], c.gyrPeriod) << c.first << " " << c.second;
        EXPECT_EQ(state->fusion.params.word[SPP_ACC_US], c.accPeriod) << c.first << " " << c.second;
    }
}

TEST(FxpAlgoAgm, initialBiasesAndAccuracies)
{
    // The calibration's unit is 8.192 times finer than Q16 dps: 3277, about 0.05 dps, becomes
    // 26845 and reads back as 3277. Accuracies outside 0 to 3, here 4 and -1, come out as 0 while
    // the bias is still taken.
    struct Case
    {
        int32_t gyrBias;
        int8_t accuracy;
        int32_t calibrationBias, outputBias, outputAccuracy;
    };
    // 1 dps is 536871 in the calibration's unit and reads back as 1 dps.
    const std::vector<Case> cases = {
        {65536, 3, 536871, 65536, 3},
        {-65536, 2, -536871, -65536, 2},
        {0, 4, 0, 0, 0},
        {3277, -1, 26845, 3277, 0},
    };
    for (const Case& c : cases)
    {
        AlgoAgmConfig config = streamConfig();
        const int32_t gyrBias[3] = {c.gyrBias, 0, -c.gyrBias};
        const int32_t accBias[3] = {655, -655, 1310}; // 0.01 g
        // The configuration holds pointers to these arrays, so they have to stay alive at least
        // until Init has read them.
        config.gyrBias = gyrBias;
        config.accBias = accBias;
        config.gyrAccuracy = c.accuracy;
        State state(config);
        EXPECT_EQ(state->gyrCalibration.record.bias[0], c.calibrationBias);
        EXPECT_EQ(state->gyrCalibration.record.bias[2], -c.calibrationBias);
        // The published offset has 9 more fraction bits than the Q16 input: 1310 becomes 670720.
        EXPECT_EQ(state->accCalibration.state.publishedOffset[2], 1310 << 9);
        AlgoAgmOutput output;
        const AlgoAgmInput input = record(VLTN_AGM_GYR, 1000);
        // A single gyroscope record has to bring the initial bias and accuracy to the output.
        VltnAlgoAGM_Process_r(state.get(), &input, &output);
        EXPECT_EQ(output.gyrBias[0], c.outputBias);
        EXPECT_EQ(output.gyrAccuracy, c.outputAccuracy);
    }
}

// An initial accelerometer or magnetometer accuracy starts the calibration at
// that level's variance threshold, whatever the state's memory held before.
TEST(FxpAlgoAgm, initialCalibrationAccuraciesTakeTheirLevelsThresholds)
{
    // Indexed by accuracy - 1: a higher accuracy goes with a smaller threshold.
    const int32_t thresholds[] = {10000, 5000, 2500}; // both sensors' defaults
    for (int8_t accuracy = 1; accuracy <= 3; ++accuracy)
    {
        AlgoAgmConfig config = streamConfig();
        config.accAccuracy = accuracy;
        config.magAccuracy = accuracy;
        auto state = std::make_unique<AlgoAgmState>();
        std::memset(state.get(), 0x33, sizeof(AlgoAgmState));
        ASSERT_EQ(VltnAlgoAGM_Init_r(state.get(), &config), 0);
        for (const RlsCalibrationFxp* calibration :
             {&state->accCalibration, &state->magCalibration})
        {
            EXPECT_EQ(calibration->state.accuracy, accuracy);
            // The state starts one below its level's table value, so accuracy 2 gives 4999.
            EXPECT_EQ(calibration->state.thresholdState, thresholds[accuracy - 1] - 1)
                << "accuracy " << int(accuracy);
        }
    }
}

// Collects the outputs of a stream run. The context pointer is the recorder itself and the record
// index goes unused, so entry n belongs to record n only while the calls come in stream order.
struct Recorder
{
    std::vector<std::vector<int32_t>> records;

    static void sink(void* context, int32_t, const AlgoAgmOutput* output)
    {
        static_cast<Recorder*>(context)->records.push_back(words(*output));
    }
};

TEST(FxpAlgoAgm, reentrantAndGlobalFormsAgree)
{
    const FxpAgmStream& stream = fxpAgmTurnsStream;
    Recorder reentrant;
    auto state = std::make_unique<AlgoAgmState>();
    fxp_run_agm_stream(&stream, state.get(), Recorder::sink, &reentrant);

    const AlgoAgmConfig config = streamConfig();
    ASSERT_EQ(vltn_algo_agm_init(&config), 0);
    vltn_algo_agm_set_config(&config);
    Recorder global;
    for (int32_t n = 0; n < stream.count; ++n)
    {
        AlgoAgmInput input;
        AlgoAgmOutput output;
        fxp_agm_input(&stream.records[n], &input);
        vltn_algo_agm_process(&input, &output);
        Recorder::sink(&global, n, &output);
    }
    // A run of the wrong length fails here with its count, before all the words are compared.
    ASSERT_EQ(reentrant.records.size(), static_cast<std::size_t>(stream.count));
    EXPECT_EQ(reentrant.records, global.records);
    EXPECT_EQ(std::string(vltn_algo_agm_version()), "0.0.0-dev");
}

// The debug copy names its words in the header's order; after the stream the
// window sums and the field magnitude are set.
TEST(FxpAlgoAgm, theDebugCopyTakesItsElevenWordsFromTheGlobalState)
{
    Recorder records;
    // Runs the reentrant form on the global state, because get_algo_dbg takes no state argument
    // and reads the global one.
    fxp_run_agm_stream(&fxpAgmTurnsStream, &vltn_fusion_agm_state, Recorder::sink, &records);
    const GyroCalFnmFxpState& gyr = vltn_fusion_agm_state.gyrCalibration.state;
    const RlsCalibrationFxpState& mag = vltn_fusion_agm_state.magCalibration.state;
    // Read from the live state after the run; word 6 is expected to be a constant 0.
    const std::vector<int32_t> expected = {
        gyr.sums[0],        gyr.sums[1], gyr.sums[2],  gyr.axes[0].moment,   gyr.axes[1].moment,
        gyr.axes[2].moment, 0,           mag.accuracy, mag.currentMagnitude, mag.acceptedMagnitude,
        mag.restartTimer};
    std::vector<int32_t> debug(VLTN_AGM_DEBUG_WORDS, 0x5A5A5A5A);
    get_algo_dbg(debug.data());
    EXPECT_EQ(debug, expected);
    // Without this check, a run that left these fields at zero would pass the comparison as well.
    for (int i : {0, 1, 2, 8})
        EXPECT_NE(debug[i], 0) << "word " << i;
    // A null destination has to be accepted: the call must return without writing.
    get_algo_dbg(nullptr);
}

// The stream's units come out right: the still start finds the recorded
// gyroscope bias (0.05, -0.03, 0.04 dps) and gravity points up.
TEST(FxpAlgoAgm, recordedStreamFindsTheBiasWhileStill)
{
    const FxpAgmStream& stream = fxpAgmTurnsStream;
    Recorder recorder;
    auto state = std::make_unique<AlgoAgmState>();
    fxp_run_agm_stream(&stream, state.get(), Recorder::sink, &recorder);
    int32_t lastStill = 0;
    // Looks one record ahead to stop on the last one before 3 s, so the stream needs a record at
    // or beyond that time to end the loop.
    while (stream.records[lastStill + 1].time < 3000000)
        ++lastStill;
    AlgoAgmOutput still;
    // Reverses words(): the recorder kept plain words, and memcpy rebuilds the struct from them.
    std::memcpy(&still, recorder.records[lastStill].data(), sizeof(still));
    EXPECT_EQ(still.gyrAccuracy, 3);
    const double bias[3] = {0.05, -0.03, 0.04};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(still.gyrBias[i] / 65536.0, bias[i], 0.02) << "axis " << i;
        // At rest axis 2 carries the full 1 g, so gravity should take all of it and leave the
        // linear acceleration near 0.
        EXPECT_NEAR(still.gravity[i] / 65536.0, i == 2 ? 1.0 : 0.0, 0.03) << "axis " << i;
        EXPECT_NEAR(still.accCalibrated[i] / 65536.0, i == 2 ? 1.0 : 0.0, 0.05) << "axis " << i;
        EXPECT_NEAR(still.linearAcc[i] / 65536.0, 0.0, 0.05) << "axis " << i;
    }
    // The expected value at 3 s is 25 + 0.2 * 3 / 5 = 25.12, in Q16 like the outputs above.
    EXPECT_NEAR(still.temperature / 65536.0, 25.0 + 0.2 * 3.0 / 5.0, 0.01);
}

} // namespace
