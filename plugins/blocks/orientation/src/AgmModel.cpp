/*
 * Holds the quaternion model: propagate moves the state forward by one step of angular rate, and
 * predict gives the two sensor vectors expected at a quaternion, with their Jacobian on request.
 * The remaining functions build rotation matrices and load the start state and noise matrices from
 * settings, where open must succeed before readNoiseMatrices is called. Quaternions are stored
 * scalar first and are expected to have unit length.
 */
#include "Orientation/AgmModel.h"

#include <cmath>

namespace AgmModel
{

void propagate(double* x, int order, double** F, double** u, double** M, double* p)
{
    if (order < 1)
        return;
    // u[0][0] is the time step and u[1] the angular rate. Half the step is used because a
    // quaternion turns by half the rotation angle: a step of 0.01 at wz = 2 gives h = 0.005 and c
    // = 0.01.
    const double h = 0.5 * u[0][0];
    const double wx = u[1][0], wy = u[1][1], wz = u[1][2];
    const double a = h * wx, b = h * wy, c = h * wz;
    const double linear[4][4] = {{1, -a, -b, -c}, {a, 1, c, -b}, {b, -c, 1, a}, {c, b, -a, 1}};
    // F gets the first-order matrix even when the state itself is moved with the exact turn below;
    // it is written only for order 2 and up, so a caller asking for less need not supply it.
    if (order >= 2)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                F[i][j] = linear[i][j];
    const double norm = std::sqrt(wx * wx + wy * wy + wz * wz);
    const double theta = norm * h;
    // The exact form divides by norm, which is zero at rest, so tiny turns use the first-order
    // matrix instead.
    if (theta < smallAngle)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                M[i][j] = linear[i][j];
    }
    else
    {
        const double co = std::cos(theta), s = std::sin(theta);
        const double ex = s * wx / norm, ey = s * wy / norm, ez = s * wz / norm;
        const double turn[4][4] = {
            {co, -ex, -ey, -ez}, {ex, co, ez, -ey}, {ey, -ez, co, ex}, {ez, ey, -ex, co}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                M[i][j] = turn[i][j];
    }
    // The product goes to p first, since every row needs the old values of x.
    for (int i = 0; i < 4; ++i)
        p[i] = M[i][0] * x[0] + M[i][1] * x[1] + M[i][2] * x[2] + M[i][3] * x[3];
    // Rescaling to unit length removes the growth of the first-order step: (1, 0, 0, 0.01) has
    // length about 1.00005.
    const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    for (int i = 0; i < 4; ++i)
        x[i] = p[i] / length;
}

Eigen::Matrix3d transposedRotation(const Eigen::Vector4d& q)
{
    const double q0 = q(0), q1 = q(1), q2 = q(2), q3 = q(3);
    Eigen::Matrix3d r;
    // Equals the transpose of rotation(q) only for a unit quaternion, because the two write the
    // diagonal differently. The Jacobian in predictOne differentiates this form, so the two must
    // change together.
    r << 2 * (q0 * q0 + q1 * q1) - 1, 2 * (q1 * q2 + q0 * q3), 2 * (q1 * q3 - q0 * q2),
        2 * (q1 * q2 - q0 * q3), 2 * (q0 * q0 + q2 * q2) - 1, 2 * (q2 * q3 + q0 * q1),
        2 * (q1 * q3 + q0 * q2), 2 * (q2 * q3 - q0 * q1), 2 * (q0 * q0 + q3 * q3) - 1;
    return r;
}

Eigen::Matrix3d rotation(const Eigen::Vector4d& q)
{
    const double q0 = q(0), q1 = q(1), q2 = q(2), q3 = q(3);
    Eigen::Matrix3d r;
    r << 1 - 2 * (q2 * q2 + q3 * q3), 2 * (q1 * q2 - q0 * q3), 2 * (q1 * q3 + q0 * q2),
        2 * (q1 * q2 + q0 * q3), 1 - 2 * (q1 * q1 + q3 * q3), 2 * (q2 * q3 - q0 * q1),
        2 * (q1 * q3 - q0 * q2), 2 * (q0 * q1 + q2 * q3), 1 - 2 * (q1 * q1 + q2 * q2);
    return r;
}

namespace
{

// Writes three entries of y and three rows of H starting at row, rotating the reference r into
// sensor axes. A null H skips the derivatives.
void predictOne(const double* q, const double* r, double* y, double** H, int row)
{
    const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
    const double r0 = r[0], r1 = r[1], r2 = r[2];
    Eigen::Map<Eigen::Vector3d>(y + row) =
        transposedRotation(Eigen::Map<const Eigen::Vector4d>(q)) *
        Eigen::Map<const Eigen::Vector3d>(r);
    if (!H)
        return;
    const double d0 = 2 * r0, d1 = 2 * r1, d2 = 2 * r2;
    double* h0 = H[row];
    // Each row holds the derivatives of one component by q0 to q3. The doubled first term comes
    // from the squared diagonal: 2 * q0 * q0 * r0 differentiates to 4 * q0 * r0, which is 2 * q0 *
    // d0.
    h0[0] = 2 * q0 * d0 + q3 * d1 - q2 * d2;
    h0[1] = 2 * q1 * d0 + q2 * d1 + q3 * d2;
    h0[2] = q1 * d1 - q0 * d2;
    h0[3] = q0 * d1 + q1 * d2;
    double* h1 = H[row + 1];
    h1[0] = -q3 * d0 + 2 * q0 * d1 + q1 * d2;
    h1[1] = q2 * d0 + q0 * d2;
    h1[2] = q1 * d0 + 2 * q2 * d1 + q3 * d2;
    h1[3] = -q0 * d0 + q2 * d2;
    double* h2 = H[row + 2];
    h2[0] = q2 * d0 - q1 * d1 + 2 * q0 * d2;
    h2[1] = q3 * d0 - q0 * d1;
    h2[2] = q0 * d0 + q3 * d1;
    h2[3] = q1 * d0 + q2 * d1 + 2 * q3 * d2;
}

} // namespace

void predict(const double* q, const double* ra, const double* rm, double* yPred, double** H)
{
    // The ra prediction fills rows 0 to 2 and the rm prediction rows 3 to 5, so yPred needs six
    // entries and H, if given, six rows of four.
    predictOne(q, ra, yPred, H, 0);
    predictOne(q, rm, yPred, H, 3);
}

bool open(IniFile& reader, const std::string& source, bool isFile)
{
    // Clearing first keeps entries of an earlier source from mixing with the new one.
    reader.clear();
    if (isFile)
        reader.setFileName(source);
    else
        reader.setText(source);
    return reader.readFile();
}

NoiseMatrices readNoiseMatrices(const IniFile& reader)
{
    // Sizes are not examined here; checkSettingsShapes does that for a problem's matrices.
    NoiseMatrices m;
    m.initialState = reader.getMatrix("MIG", "**XhatKK");
    m.initialCovarianceFactor = reader.getMatrix("MIG", "**Pf");
    m.processNoise = reader.getMatrix("MIG", "**Qd");
    m.dynamicNoise = reader.getMatrix("MIG", "**Rddyn");
    m.staticNoise = reader.getMatrix("MIG", "**Rdstat");
    return m;
}

} // namespace AgmModel
