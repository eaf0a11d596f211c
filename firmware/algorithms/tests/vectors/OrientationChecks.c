/*
 * Replays rows of committed vectors through the fixed-point gyro propagation, triad and
 * accelerometer/magnetometer correction routines and records the outcome in a shared FxpReport.
 * Each public check hands one table and a row function to checkRows, which returns how many
 * failures that table added. The row function switches on row->op, and that op alone decides what
 * the words of row->in mean. Results are compared either word by word with a tolerance or, where
 * rounding may build up, as one rotation angle computed in double. Angle rows also fold their raw
 * integers into the report.
 */
#include "VectorChecks.h"

#include "VectorTables.h"
#include "math_utils_fxp.h"
#include "orientation_utils_fxp.h"

#include <math.h>

/* 1.0 in Q30, which is 2^30 or 0x40000000 as an integer. Dividing by this double turns a raw word
   into a real number without integer truncation. */
#define ONE_Q30 1073741824.0

/* One integration step: g is the increment and q is both the input and the output quaternion, so
   repeated calls on the same q accumulate. */
typedef void (*Propagation)(const int32_t g[3], int32_t q[4]);

/* In the order of orientation_vectors.FORMS. */
static const Propagation forms[] = {
    vltn_integrate_gyro_approx1_fxp,    vltn_integrate_gyro_approx2_fxp,
    vltn_integrate_gyro_approx3_fxp,    vltn_integrate_gyro_approx4_fxp,
    vltn_integrate_gyro_fast_trigo_fxp, vltn_integrate_gyro_loop_fxp,
};

static void copyWords(const int32_t* from, int32_t* to, int count)
{
    int i;
    for (i = 0; i < count; ++i)
        to[i] = from[i];
}

static double length3(const double v[3])
{
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

/* The angle of the rotation that takes want to got. */
static double quaternionAngle(const int32_t got[4], const int32_t want[4])
{
    /* Both atan2 arguments grow by the same factor if a quaternion is slightly off unit length, so
       drift of the norm does not show up as an angle. An arc cosine of the scalar would lack that
       property and lose precision near zero, where these checks operate. */
    double a[4];
    double b[4];
    double vector[3];
    double scalar;
    int i;
    for (i = 0; i < 4; ++i)
    {
        a[i] = got[i] / ONE_Q30;
        b[i] = want[i] / ONE_Q30;
    }
    /* conjugate(b) * a */
    scalar = b[0] * a[0] + b[1] * a[1] + b[2] * a[2] + b[3] * a[3];
    vector[0] = b[0] * a[1] - b[1] * a[0] - b[2] * a[3] + b[3] * a[2];
    vector[1] = b[0] * a[2] - b[2] * a[0] - b[3] * a[1] + b[1] * a[3];
    vector[2] = b[0] * a[3] - b[3] * a[0] - b[1] * a[2] + b[2] * a[1];
    /* q and -q are the same rotation, and fabs makes them compare as such. For got = -want the
       scalar is -1 and the vector is 0, which gives 0 here but would give 2 pi without fabs. */
    return 2.0 * atan2(length3(vector), fabs(scalar));
}

/* The angle of got * transpose(want) for two row-major rotation matrices. */
static double matrixAngle(const int32_t got[9], const int32_t want[9])
{
    /* The factors are widened to double before multiplying, since a product of two Q30 words does
       not fit in 32 bits. The product carries 60 fraction bits, hence the division by ONE_Q30
       twice. */
    double a[9];
    double vee[3];
    int r;
    int c;
    for (r = 0; r < 3; ++r)
        for (c = 0; c < 3; ++c)
            a[3 * r + c] =
                (got[3 * r] * (double)want[3 * c] + got[3 * r + 1] * (double)want[3 * c + 1] +
                 got[3 * r + 2] * (double)want[3 * c + 2]) /
                (ONE_Q30 * ONE_Q30);
    /* For a rotation by t this vector has length 2 sin t, and the trace less 1 is 2 cos t, so the
       factor 2 cancels in atan2. A quarter turn about z has a[3] = 1, a[1] = -1 and trace 1,
       giving atan2(2, 0) = pi / 2. */
    vee[0] = a[7] - a[5];
    vee[1] = a[2] - a[6];
    vee[2] = a[3] - a[1];
    return atan2(length3(vee), a[0] + a[4] + a[8] - 1.0);
}

/* Angle between two directions, from 0 to pi. Cross and dot product both scale with the two
   lengths, so the vectors need not be normalised or equally long. */
static double vectorAngle(const int32_t a[3], const int32_t b[3])
{
    double x[3];
    double y[3];
    double cross[3];
    int i;
    for (i = 0; i < 3; ++i)
    {
        x[i] = a[i] / ONE_Q30;
        y[i] = b[i] / ONE_Q30;
    }
    cross[0] = x[1] * y[2] - x[2] * y[1];
    cross[1] = x[2] * y[0] - x[0] * y[2];
    cross[2] = x[0] * y[1] - x[1] * y[0];
    return atan2(length3(cross), x[0] * y[0] + x[1] * y[1] + x[2] * y[2]);
}

/* Adds the exact integers of a result to the report. Rows judged only by an angle call this so
   that a change too small to fail the angle limit still reaches the report. */
static void foldWords(FxpReport* report, const int32_t* words, int count)
{
    int k;
    for (k = 0; k < count; ++k)
        fxp_report_fold(report, words[k]);
}

/* Input layout by op: a zero increment row has the form index and then the start quaternion; a
   constant rate row has the form index, step count, start quaternion and increment; a trigo row
   has just the increment. The form index must lie within forms, 0 to 5. */
static void checkPropagation(FxpReport* report, int32_t i, const FxpOrientationRow* row)
{
    const int32_t* in = row->in;
    static const char table[] = "fxpPropagationRows";
    /* The identity rotation in Q30. Only the trigo step starts from it; the other two ops
       overwrite it with the row's own start. */
    int32_t q[4] = {0x40000000, 0, 0, 0};
    int32_t steps;
    switch ((FxpOrientationOp)row->op)
    {
    case FXP_O_ZERO_INCREMENT:
    {
        const int32_t zero[3] = {0, 0, 0};
        copyWords(in + 1, q, 4);
        forms[in[0]](zero, q);
        fxp_report_words(report, table, i, q, row->want, 4, row->tolerance);
        break;
    }
    case FXP_O_CONSTANT_RATE:
        copyWords(in + 2, q, 4);
        /* The error of every step stays in q for the next one, so the end result is judged by its
           angle to want and not word by word. */
        for (steps = 0; steps < in[1]; ++steps)
            forms[in[0]](in + 6, q);
        foldWords(report, q, 4);
        fxp_report_close(report, table, i, quaternionAngle(q, row->want), 0.0, 0.0, row->angle);
        break;
    case FXP_O_TRIGO_STEP:
        vltn_integrate_gyro_fast_trigo_fxp(in, q);
        fxp_report_words(report, table, i, q, row->want, 4, row->tolerance);
        break;
    default:
        /* An op with no case here is compared with -1, so a row that lands in the wrong table is
           reported instead of being skipped. */
        fxp_report_equal(report, table, i, row->op, -1);
    }
}

/* in[0] picks the routine (0 for the plain triad, anything else for the Android one), in[1..3] and
   in[4..6] are its two vectors, and in[7..15] is a starting matrix used by the KEEPS op alone. */
static void checkTriad(FxpReport* report, int32_t i, const FxpOrientationRow* row)
{
    const int32_t* in = row->in;
    static const char table[] = "fxpTriadRows";
    /* If a call left this zero matrix untouched, matrixAngle would see a trace of 0 and return
       atan2(0, -1) = pi, not a perfect match. */
    int32_t r[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (row->op == FXP_O_TRIAD_KEEPS)
        copyWords(in + 7, r, 9);
    if (in[0] == 0)
        vltn_triad_fxp(in + 1, in + 4, r);
    else
        vltn_android_triad_fxp(in + 1, in + 4, r);
    /* These rows start from a known matrix and compare all nine words directly, so they show what
       the call leaves in r. An angle would hide which words changed. */
    if (row->op == FXP_O_TRIAD_KEEPS)
    {
        fxp_report_words(report, table, i, r, row->want, 9, row->tolerance);
        return;
    }
    foldWords(report, r, 9);
    fxp_report_close(report, table, i, matrixAngle(r, row->want), 0.0, 0.0, row->angle);
}

/* Angles below this are the quantisation floor, where the error only jitters. */
#define ANGLE_FLOOR 2e-6

/* Applies the accelerometer correction in[7] times from the start quaternion in[0..3] and requires
   that the angle between the measurement in[4..6] and the estimated gravity never grows while
   above the floor, then that it ends within row->angle. */
static void accelerometerConverges(FxpReport* report, const char* table, int32_t i,
                                   const FxpOrientationRow* row)
{
    int32_t q[4];
    int32_t increment[3];
    int32_t gravity[3];
    int32_t after[3];
    /* Larger than any angle vectorAngle can return (at most pi), so the first call cannot count as
       an increase. */
    double previous = 10.0;
    int32_t call;
    copyWords(row->in, q, 4);
    for (call = 0; call < row->in[7]; ++call)
    {
        double angle;
        vltn_quat_6x_correction_fxp(row->in + 4, q, increment, gravity);
        /* Gravity is derived again from the corrected q, because the angle must describe the state
           after this call. */
        vltn_quat_to_gravity_fxp(q, after);
        angle = vectorAngle(row->in + 4, after);
        /* Only an increase is reported, with zero tolerance so that it counts as a failure. Call 7
           of row 3 appears as row 307. */
        if (angle > previous && angle > ANGLE_FLOOR)
            fxp_report_close(report, table, i * 100 + call, angle, previous, 0.0, 0.0);
        previous = angle;
    }
    foldWords(report, q, 4);
    fxp_report_close(report, table, i, previous, 0.0, 0.0, row->angle);
}

/* With the threshold one above the smallest magnetometer component only the
 * accelerometer part is left; at that component's magnitude both are. */
static void magnetometerThreshold(FxpReport* report, const char* table, int32_t i,
                                  const FxpOrientationRow* row)
{
    const int32_t* in = row->in;
    int32_t c1[3];
    int32_t c2[3];
    int32_t smallest = 0x7FFFFFFF;
    int pass;
    int k;
    /* The two parts are computed separately from the start quaternion, which gives the expected
       increments without going through the combined routine. */
    vltn_angle_from_acc_correction_fxp(in + 4, in, c1);
    vltn_angle_from_mag_correction_fxp(in + 7, in, c2);
    /* Finds the smallest magnitude among the magnetometer components. For c2 = {-500, 300, 900} it
       is 300, so pass 0 uses threshold 301 and pass 1 uses 300. */
    for (k = 0; k < 3; ++k)
        if ((c2[k] < 0 ? -c2[k] : c2[k]) < smallest)
            smallest = c2[k] < 0 ? -c2[k] : c2[k];
    for (pass = 0; pass < 2; ++pass)
    {
        int32_t q[4];
        int32_t increment[3];
        int32_t want[3];
        /* The correction changes q in place, so each pass needs a fresh copy of the start;
           otherwise c1 and c2 would no longer describe the second pass. */
        copyWords(in, q, 4);
        vltn_quat_9x_correction_fxp(in + 4, in + 7, q, increment, smallest + 1 - pass);
        /* The expected increment is half the sum, and half of c1 alone in pass 0. The sum is taken
           in 64 bits so it cannot overflow before the shift. */
        for (k = 0; k < 3; ++k)
            want[k] = (int32_t)(((int64_t)c1[k] + (pass ? c2[k] : 0)) >> 1);
        fxp_report_words(report, table, i * 10 + pass, increment, want, 3, 0);
    }
}

/* in[0..3] is the quaternion for every op. The accelerometer vector follows in in[4..6], and the
   magnetometer vector in in[7..9] for the ops that use one. */
static void checkCorrection(FxpReport* report, int32_t i, const FxpOrientationRow* row)
{
    const int32_t* in = row->in;
    static const char table[] = "fxpCorrectionRows";
    int32_t q[4];
    int32_t v[3];
    int32_t r[9];
    int32_t increment[3];
    const int32_t zero[3] = {0, 0, 0};
    int32_t call;
    switch ((FxpOrientationOp)row->op)
    {
    case FXP_O_GRAVITY:
        vltn_quat_to_gravity_fxp(in, v);
        vlt_quaternion_to_rotation_R_ItoB(in, r);
        fxp_report_words(report, table, i, v, row->want, 3, 0);
        /* Gravity must equal the third column of the row-major rotation matrix bit for bit, which
           ties the two routines to each other as well as to the table. */
        fxp_report_equal(report, table, i * 10 + 3, v[0], r[2]);
        fxp_report_equal(report, table, i * 10 + 4, v[1], r[5]);
        fxp_report_equal(report, table, i * 10 + 5, v[2], r[8]);
        break;
    case FXP_O_ACC_PARALLEL:
    {
        int32_t gravity[3];
        copyWords(in, q, 4);
        vltn_quat_6x_correction_fxp(in + 4, q, increment, gravity);
        /* Taken from in and not from the corrected q: the gravity handed back by the correction
           must match the quaternion as it was before the call, exactly. */
        vltn_quat_to_gravity_fxp(in, v);
        fxp_report_words(report, table, i, q, row->want, 4, row->tolerance);
        /* With measurement and estimate already parallel there is nothing to correct, so one unit
           of rounding per component is all that is allowed. */
        fxp_report_words(report, table, i * 10 + 5, increment, zero, 3, 1);
        fxp_report_words(report, table, i * 10 + 6, gravity, v, 3, 0);
        break;
    }
    case FXP_O_ACC_CONVERGES:
        accelerometerConverges(report, table, i, row);
        break;
    case FXP_O_MAG_THRESHOLD:
        magnetometerThreshold(report, table, i, row);
        break;
    case FXP_O_FUSED_CONVERGES:
        copyWords(in, q, 4);
        /* in[10] is the number of calls. q carries over from one to the next, and the threshold
           stays 0 throughout. */
        for (call = 0; call < in[10]; ++call)
            vltn_quat_9x_correction_fxp(in + 4, in + 7, q, increment, 0);
        foldWords(report, q, 4);
        fxp_report_close(report, table, i, quaternionAngle(q, row->want), 0.0, 0.0, row->angle);
        break;
    default:
        fxp_report_equal(report, table, i, row->op, -1);
    }
}

typedef void (*RowCheck)(FxpReport* report, int32_t i, const FxpOrientationRow* row);

static int checkRows(FxpReport* report, const FxpOrientationRow* rows, int32_t count,
                     RowCheck check)
{
    /* The report is shared and keeps counting across tables, so the result is the difference from
       this starting count. */
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < count; ++i)
        check(report, i, &rows[i]);
    return (int)(report->failures - failuresBefore);
}

int fxp_check_propagation(FxpReport* report)
{
    return checkRows(report, fxpPropagationRows, fxpPropagationRowsCount, checkPropagation);
}

int fxp_check_triads(FxpReport* report)
{
    return checkRows(report, fxpTriadRows, fxpTriadRowsCount, checkTriad);
}

int fxp_check_corrections(FxpReport* report)
{
    return checkRows(report, fxpCorrectionRows, fxpCorrectionRowsCount, checkCorrection);
}
