// The real forward transform in both precisions: the half-complex results of
// the reference library for many lengths, direct sums for long ones, the
// factor tables and the reuse of prepared tables.
#include "BlockTest/OracleTable.h"

#include "Weft/Blocks/SignalProcessing/FFTPack.h"
#include "Weft/Blocks/SignalProcessing/FftSingle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Weft::Blocks::FFTPack;

// The input of length n, as make_fft_table.py makes it.
std::vector<double> signal(int n)
{
    std::vector<double> x(n);
    // The oracle table is read for its outputs only, so this formula has to stay equal to the
    // generator's. Changing a constant here alone makes the reference comparison fail.
    for (int j = 0; j < n; ++j)
        x[j] = std::sin(0.37 * j + 0.2) + 0.5 * std::cos(1.71 * j) + 0.01 * (j % 7);
    return x;
}

// Takes its argument by value because forward() works in place: the copy is overwritten with the
// half-complex result and returned, and the caller's signal stays intact for the next precision.
std::vector<double> transformDouble(std::vector<double> x)
{
    FFTPack fft;
    fft.init(static_cast<int>(x.size()));
    fft.forward(x.data());
    return x;
}

std::vector<double> transformSingle(const std::vector<double>& x)
{
    // The length is narrowed to 16 bits, so 65536 would become 0. Callers have to stay at 65535 or
    // below.
    const auto n = static_cast<std::uint16_t>(x.size());
    std::vector<float> data(x.begin(), x.end());
    std::vector<float> work(3 * n + 15);
    std::vector<std::int32_t> factors(n + 15);
    FftState state;
    // fftInit() fills the work and factor arrays, and fftForward() then reads the same two arrays,
    // so the order of the calls and the sizes 3n + 15 and n + 15 matter. The state is not passed
    // on.
    fftInit(&state, n, work.data(), factors.data());
    fftForward(n, data.data(), work.data(), factors.data());
    return std::vector<double>(data.begin(), data.end());
}

// Gives the scale that turns a relative tolerance into an absolute one. An empty input yields 0.
double largestMagnitude(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

int largestFactor(int n)
{
    int largest = 1;
    // Trial division by rising p, with n shrinking as factors are taken out, so p only ever
    // divides when it is prime. For 90: 2 leaves 45, 3 twice leaves 5, then 5 leaves 1 and the
    // loop ends with 5. A length of 1 returns 1.
    for (int p = 2; p <= n; ++p)
        for (; n % p == 0; n /= p)
            largest = p;
    return largest;
}

void expectClose(const std::vector<double>& expected, const std::vector<double>& actual,
                 double tolerance, const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    // A failed ASSERT leaves this helper only, so one bad entry is reported per call and the
    // caller goes on to its next comparison.
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(expected[i], actual[i], tolerance) << what << ", entry " << i;
}

TEST(RealFftTest, matchesTheReferenceTransform)
{
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/RealFft.table");
    // Without this an empty table would pass the test with nothing compared.
    ASSERT_FALSE(cases.empty());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(1u, c.outputs.size());
        const CvxMatrixXd& reference = *c.outputs[0];
        const std::vector<double> expected(reference.data(), reference.data() + reference.size());
        const int n = static_cast<int>(expected.size());
        // The length comes from the number of stored outputs. Comparing it with the case name
        // catches a truncated or misnamed row before the wrong signal is generated.
        ASSERT_EQ("n" + std::to_string(n), c.name);
        const double largest = largestMagnitude(expected);
        // The logarithm is 0 at n = 1, which would leave no tolerance at all, hence the lower
        // limit of 1.
        const double log2n = std::max(1.0, std::log2(n));
        expectClose(expected, transformDouble(signal(n)), 1e-12 * log2n * largest, "double");
        // The odd-radix butterfly rotates by repeated products, whose single
        // precision error grows with the square of the factor: 1e-5 holds up
        // to factors of about 70.
        const double p = largestFactor(n);
        // The two bounds cross near a factor of 70: 2e-9 * 70^2 is 9.8e-6, still under 1e-5, while
        // a factor of 101 raises the bound to about 2.04e-5.
        expectClose(expected, transformSingle(signal(n)), std::max(1e-5, 2e-9 * p * p) * largest,
                    "single");
    }
}

// Bin k of the half-complex output by direct sums in long double.
std::vector<std::pair<int, long double>> directBins(const std::vector<double>& x,
                                                    const std::vector<int>& bins)
{
    const long double twoPi = 6.283185307179586476925286766559L;
    const long n = static_cast<long>(x.size());
    std::vector<std::pair<int, long double>> entries;
    for (int k : bins)
    {
        long double re = 0.0L;
        long double im = 0.0L;
        for (long j = 0; j < n; ++j)
        {
            // Reducing j * k modulo n in integers is exact and keeps the angle below one turn, so
            // long sums lose no accuracy to large sine and cosine arguments.
            const long double angle = twoPi * static_cast<long double>((j * k) % n) / n;
            re += x[j] * std::cos(angle);
            im -= x[j] * std::sin(angle);
        }
        // Bins 0 and n / 2 are purely real for real input and take one entry each, at the two ends
        // of the output. The others take a pair: for n = 10, bin 3 sits at entries 5 and 6, and
        // bin 5 at entry 9 alone.
        if (k == 0)
            entries.push_back({0, re});
        else if (2 * k == n)
            entries.push_back({static_cast<int>(n - 1), re});
        else
        {
            entries.push_back({2 * k - 1, re});
            entries.push_back({2 * k, im});
        }
    }
    return entries;
}

TEST(RealFftTest, longPowersOfTwoMatchDirectSums)
{
    for (int n = 2048; n <= 65536; n *= 2)
    {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::vector<double> x = signal(n);
        std::vector<int> bins = {0, 1, 2, 3, 7, n / 8, n / 4 - 1, n / 4, n / 3, n / 2 - 1, n / 2};
        // Adds five bins to the eleven fixed ones, spread over the lower part of the spectrum. For
        // n = 2048 they are 125, 245, 366, 486 and 607, all below n / 2 as the half-complex layout
        // requires.
        for (int k = 1; bins.size() < 16; ++k)
            bins.push_back(k * n / 17 + 5);
        const auto entries = directBins(x, bins);
        // The scale is taken from the checked entries only, as the direct sums do not cover the
        // whole spectrum.
        double largest = 0.0;
        for (const auto& entry : entries)
            largest = std::max(largest, std::fabs(static_cast<double>(entry.second)));
        const std::vector<double> doubles = transformDouble(x);
        // The 16-bit length of the single-precision routines stops below 65536.
        const std::vector<double> singles = n < 65536 ? transformSingle(x) : std::vector<double>();
        for (const auto& entry : entries)
        {
            const double expected = static_cast<double>(entry.second);
            EXPECT_NEAR(expected, doubles[entry.first], 1e-12 * std::log2(n) * largest)
                << "entry " << entry.first;
            if (!singles.empty())
            {
                EXPECT_NEAR(expected, singles[entry.first], 1e-5 * largest)
                    << "single, entry " << entry.first;
            }
        }
    }
}

TEST(RealFftTest, factorTablesPutFoursFirstAndAnyTwoInFront)
{
    // Each row is the length, the number of factors, then the factors in order. For 32, two fours
    // are taken out first and the remaining 2 moves to the front: 2, 4, 4. For 90 no four divides,
    // so it reads 2, 3, 3, 5.
    const std::vector<std::vector<int>> tables = {
        {8, 2, 2, 4}, {6, 2, 2, 3},     {12, 2, 4, 3},       {16, 2, 4, 4}, {7, 1, 7},
        {2, 1, 2},    {32, 3, 2, 4, 4}, {90, 4, 2, 3, 3, 5}, {49, 2, 7, 7}};
    for (const std::vector<int>& table : tables)
    {
        const int n = table[0];
        SCOPED_TRACE("n = " + std::to_string(n));
        FFTPack fft;
        fft.init(n);
        // Only the leading entries that the row lists are compared; what follows them in the
        // buffer is left unchecked.
        EXPECT_EQ(table, std::vector<int>(fft.getFactors(), fft.getFactors() + table.size()));
        std::vector<float> work(3 * n + 15);
        std::vector<std::int32_t> factors(n + 15);
        FftState state;
        fftInit(&state, static_cast<std::uint16_t>(n), work.data(), factors.data());
        EXPECT_EQ(table, std::vector<int>(factors.begin(), factors.begin() + table.size()));
        EXPECT_EQ(n, state.length);
        // The state holds the address of the caller's work array and not a copy, so that array
        // must outlive any use of the state.
        EXPECT_EQ(work.data(), state.work);
    }
}

TEST(RealFftTest, initKeepsTheTablesOfTheSameLength)
{
    FFTPack fft;
    EXPECT_EQ(0, fft.getSize());
    fft.init(12);
    const int* factors = fft.getFactors();
    const double* work = fft.getWork();
    fft.init(12);
    // Equal addresses show that the second init(12) kept its buffers.
    EXPECT_EQ(factors, fft.getFactors());
    EXPECT_EQ(work, fft.getWork());
    fft.init(10);
    EXPECT_EQ(10, fft.getSize());
    std::vector<double> x = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    fft.forward(x.data());
    // A unit impulse has the value 1 in each bin, so real parts are 1 and imaginary parts 0, and
    // the final 1 is bin 5. Tables left over from length 12 would not give this.
    EXPECT_EQ(std::vector<double>({1, 1, 0, 1, 0, 1, 0, 1, 0, 1}), x);
}

TEST(RealFftTest, singleValueStaysUnchanged)
{
    FFTPack fft;
    fft.init(1);
    EXPECT_EQ(1, fft.getSize());
    double x = -2.5;
    fft.forward(&x);
    EXPECT_EQ(-2.5, x);
    // -2.5 is exact in single precision, so the round trip through float can be compared for
    // equality.
    EXPECT_EQ(std::vector<double>({-2.5}), transformSingle({-2.5}));
}

} // namespace
