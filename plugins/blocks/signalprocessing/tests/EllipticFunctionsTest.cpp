// The elliptic integrals and functions the elliptic design is built on.
#include "Weft/Blocks/SignalProcessing/EllipticFunctions.h"
#include "SignalProcessingTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace SignalProcessingTest;

using namespace Weft::Blocks;

TEST(EllipticFunctionsTest, completeIntegralMatchesTheLibrary)
{
    // Near m = 1 the library's argument, the modulus sqrt(m), loses the
    // digits of 1 - m, so the comparison stops at 0.999.
    for (double m : {0.0, 1e-12, 0.1, 0.5, 0.9, 0.999})
    {
        SCOPED_TRACE(m);
        const double reference = std::comp_ellint_1(std::sqrt(m));
        EXPECT_NEAR(reference, ellipticK(m), 2e-14 * reference);
    }
    EXPECT_EQ(std::numeric_limits<double>::max(), ellipticK(1.0));
}

TEST(EllipticFunctionsTest, modulusInvertsTheNome)
{
    for (double k : {1e-3, 0.1, 0.5, 0.9, 0.999})
    {
        SCOPED_TRACE(k);
        const double m = k * k;
        const double q = std::exp(-pi * ellipticK(1.0 - m) / ellipticK(m));
        EXPECT_NEAR(k, ellipticModulus(q), 1e-13);
    }
    EXPECT_EQ(0.0, ellipticModulus(0.0));
    EXPECT_TRUE(std::isnan(ellipticModulus(std::nan(""))));
}

TEST(EllipticFunctionsTest, jacobiFunctionsAtQuarterPeriodAndIdentities)
{
    for (double m : {0.0, 0.3, 0.8, 0.99})
    {
        SCOPED_TRACE(m);
        const double k = ellipticK(m);
        EXPECT_NEAR(1.0, jacobiElliptic(k, m).sn, 1e-13);
        EXPECT_NEAR(0.0, jacobiElliptic(2.0 * k, m).sn, 1e-13);
        for (double u : {0.3, 0.9 * k})
        {
            const JacobiElliptic f = jacobiElliptic(u, m);
            EXPECT_NEAR(1.0, f.sn * f.sn + f.cn * f.cn, 1e-15);
            EXPECT_NEAR(1.0, f.dn * f.dn + m * f.sn * f.sn, 1e-14);
            // F inverts the amplitude: F(asin(sn(u)) | m) = u below the quarter period.
            EXPECT_NEAR(u, ellipticF(std::asin(f.sn), m), 1e-13 * (1.0 + u));
        }
    }
}

TEST(EllipticFunctionsTest, parametersOutsideTheRangeGiveNaN)
{
    EXPECT_TRUE(std::isnan(ellipticF(0.5, 1.5)));
    EXPECT_TRUE(std::isnan(ellipticF(0.5, std::nan(""))));
    EXPECT_TRUE(std::isnan(jacobiElliptic(0.5, -0.2).sn));
    EXPECT_TRUE(std::isnan(jacobiElliptic(std::nan(""), 0.5).cn));
}

} // namespace
