// The fusion's records: parameter words from the setters, the reset state and
// output, and the enable mask.
#include "spherical_fxp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Four bytes of 0x5A, which is what any word reads as after the memset in filled(), whatever the
// byte order.
constexpr int32_t Sentinel = 0x5A5A5A5A;

// Returns a record with each byte set to a known pattern, so a word that a setter leaves alone can
// be told from one it writes, even if it writes zero.
SphericalFxp filled()
{
    SphericalFxp fusion;
    std::memset(&fusion, 0x5A, sizeof(fusion));
    return fusion;
}

TEST(FxpAlgoSpherical, initWritesTheTenMillisecondDefaults)
{
    SphericalFxp fusion = filled();
    SphericalFxp_Init(&fusion);
    // Pairs of word index and expected value, covering words 0 to 22. Words 4 and 5 are expected
    // to keep the pattern: of the setters tested here, the custom accelerometer and magnetometer
    // ones write them.
    const std::vector<std::pair<int, int32_t>> words = {
        {0, 10},       {1, 10},        {2, 10},         {3, 10000},     {4, Sentinel},
        {5, Sentinel}, {6, 0x3FFFFFC}, {7, 0x3FFFFFC},  {8, 0x10000},   {9, 0x40000000},
        {10, 2},       {11, 944},      {12, 900},       {13, 5000},     {14, -1},
        {15, -1},      {16, 32768},    {17, 374806602}, {18, 10737420}, {19, 200},
        {20, 200},     {21, -1},       {22, 0x6666664}};
    for (const auto& [index, value] : words)
        EXPECT_EQ(fusion.params.word[index], value) << "word " << index;

    // The state words that do not start at zero. The rest must read 0, and since the record was
    // filled with 0x5A first, this proves that the initialisation clears them.
    const std::vector<std::pair<int, int32_t>> presets = {
        {SPH_ACC_P, 0x6666666},          {SPH_ACC_OFFSET, 0x40000000},
        {SPH_MAG_OFFSET, 0x40000000},    {SPH_MAG_P, 21474800},
        {SPH_REF_THRESHOLD, 0x20000000}, {SPH_PAIR_VARIANCE, 0x10000},
        {SPH_FRAME_OFFSET, 0x40000000}};
    for (int i = 0; i < SPH_STATE_WORDS; ++i)
    {
        int32_t want = 0;
        for (const auto& [index, value] : presets)
            if (index == i)
                want = value;
        EXPECT_EQ(fusion.state.word[i], want) << "state word " << i;
    }

    const InterfaceOrientation& out = fusion.output;
    EXPECT_EQ(out.enableMask, 7);
    EXPECT_EQ(out.accNoiseModel, 0);
    const int32_t identity[4] = {0x40000000, 0, 0, 0};
    for (const int32_t* q : {out.base, out.geomagnetic, out.game, out.full})
        EXPECT_EQ(std::memcmp(q, identity, sizeof(identity)), 0);
    // Pi scaled by 2^27, or 421657428: both heading accuracies start at half a turn, the largest
    // heading error there can be.
    EXPECT_EQ(out.geomagneticAccuracy, 0x1921FB54);
    EXPECT_EQ(out.fullAccuracy, 0x1921FB54);
}

// The period is cut to whole milliseconds, at least 1, and multiplies a weight per millisecond. At
// 2500 us the accelerometer weight is 2 * 6710886 = 13421772; at 20000 us it is 20 * 6710886 =
// 134217720.
TEST(FxpAlgoSpherical, periodScalesTheWeights)
{
    struct Case
    {
        int32_t periodUs;
        int32_t accWeight, magWeight, gyrWeight, accVarianceWeight;
    };
    // 500 us and 1 ms both count as 1 ms; 2.5 ms truncates to 2; from 100 ms
    // on the variance weight stays at 1.0.
    const std::vector<Case> cases = {
        {500, 6710886, 6710886, 1073742, 10737418},
        {1000, 6710886, 6710886, 1073742, 10737418},
        {2500, 13421772, 13421772, 2147484, 21474836},
        {20000, 134217720, 134217720, 21474840, 214748360},
        {200000, 1342177200, 1342177200, 214748400, 0x40000000},
    };
    for (const Case& c : cases)
    {
        // Filled anew for each case, so a value left by the previous period cannot pass for one
        // written now.
        SphericalFxp fusion = filled();
        SphericalFxp_SetDefaultParam(&fusion.params, c.periodUs);
        const int32_t* p = fusion.params.word;
        EXPECT_EQ(p[SPP_ACC_MEAN_WEIGHT], c.accWeight) << c.periodUs;
        EXPECT_EQ(p[SPP_MAG_MEAN_WEIGHT], c.magWeight) << c.periodUs;
        EXPECT_EQ(p[SPP_GYR_MEAN_WEIGHT], c.gyrWeight) << c.periodUs;
        EXPECT_EQ(p[SPP_ACC_VARIANCE_WEIGHT], c.accVarianceWeight) << c.periodUs;
        // The default setter leaves both microsecond words alone, so they must still hold the
        // pattern.
        EXPECT_EQ(p[SPP_ACC_US], Sentinel);
        EXPECT_EQ(p[SPP_MAG_US], Sentinel);
    }
}

TEST(FxpAlgoSpherical, settersWriteOnlyTheirSensorsWords)
{
    // The setters take different arguments, so each case wraps its call in a lambda without
    // captures, which converts to this plain function pointer.
    struct Case
    {
        const char* name;
        void (*set)(SphericalFxpParams*);
        std::vector<std::pair<int, int32_t>> written;
    };
    // The custom arguments are small and distinct so that a swapped pair shows up. At 2000 us the
    // accelerometer's 3 and 4 are scaled by 2 ms to 6 and 8, while 5 and 6 are stored as given.
    // Word 17 follows the microseconds instead: 18740330 at 500 us and four times that, 74961320,
    // at 2000 us, although word 0 goes from 1 to 2.
    const std::vector<Case> cases = {
        {"gyroscope default at 500 us",
         [](SphericalFxpParams* p) { SphericalFxp_SetDefaultParamGyr(p, 500); },
         {{0, 1}, {3, 500}, {17, 18740330}, {18, 1073742}}},
        {"accelerometer default",
         [](SphericalFxpParams* p) { SphericalFxp_SetDefaultParamAcc(p, 5000); },
         {{1, 5}, {6, 33554430}, {11, 944}, {16, 32768}, {19, 100}, {22, 53687090}}},
        {"magnetometer default",
         [](SphericalFxpParams* p) { SphericalFxp_SetDefaultParamMag(p, 5000); },
         {{2, 5},
          {7, 33554430},
          {8, 0x10000},
          {9, 0x40000000},
          {10, 2},
          {12, 900},
          {13, 5000},
          {14, -1},
          {15, -1},
          {20, 100},
          {21, -1}}},
        {"gyroscope custom",
         [](SphericalFxpParams* p) { SphericalFxp_SetCustomParamGyr(p, 2000, 7); },
         {{0, 2}, {3, 2000}, {17, 74961320}, {18, 14}}},
        {"accelerometer custom",
         [](SphericalFxpParams* p) { SphericalFxp_SetCustomParamAcc(p, 2000, 3, 4, 5, 6); },
         {{1, 2}, {4, 2000}, {6, 6}, {19, 8}, {16, 5}, {11, 6}, {22, 21474836}}},
        {"magnetometer custom",
         [](SphericalFxpParams* p)
         { SphericalFxp_SetCustomParamMag(p, 2000, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); },
         {{2, 2},
          {5, 2000},
          {7, 6},
          {20, 8},
          {8, 5},
          {9, 6},
          {10, 7},
          {12, 8},
          {13, 9},
          {14, 10},
          {21, 11},
          {15, 12}}},
    };
    for (const Case& c : cases)
    {
        SphericalFxp fusion = filled();
        c.set(&fusion.params);
        // Walks the whole record rather than the listed words, so a setter that writes into
        // another sensor's word fails here. An index missing from the list must still hold the
        // pattern.
        for (int i = 0; i < SPP_PARAMETER_WORDS; ++i)
        {
            int32_t want = Sentinel;
            for (const auto& [index, value] : c.written)
                if (index == i)
                    want = value;
            EXPECT_EQ(fusion.params.word[i], want) << c.name << ", word " << i;
        }
    }
}

TEST(FxpAlgoSpherical, outputMaskAndNoiseModel)
{
    InterfaceOrientation out;
    // Has to come first: out is uninitialised, and the checks below rely on the mask and base
    // quaternion that the reset sets.
    InterfaceOrientation_Reset(&out);
    SphericalFxp_Disable(&out, INTERFACE_ORIENTATION_GAME | INTERFACE_ORIENTATION_FULL);
    EXPECT_EQ(out.enableMask, INTERFACE_ORIENTATION_GEOMAGNETIC);
    // Enabling adds to the mask instead of replacing it, so the geomagnetic bit left by the
    // previous call must survive.
    SphericalFxp_Enable(&out, INTERFACE_ORIENTATION_FULL);
    EXPECT_EQ(out.enableMask, INTERFACE_ORIENTATION_GEOMAGNETIC | INTERFACE_ORIENTATION_FULL);
    SphericalFxp_SetProductId(&out, 1);
    EXPECT_EQ(out.accNoiseModel, 1);
    // One byte of its own word: the base quaternion after it is untouched.
    EXPECT_EQ(out.base[0], 0x40000000);
}

} // namespace
