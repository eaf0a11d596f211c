/*
 * Checks the vector, matrix, quaternion and trigonometric functions with one table format. A row
 * names an operation and holds its packed operands, expected outputs, expected return code and
 * tolerance. One function turns the row into a library call, and a shared loop compares whatever
 * that call wrote, so the public checks differ only in the table they pass.
 */
#include "VectorChecks.h"

#include "VectorTables.h"
#include "math_utils_fxp.h"
#include "vltn_geometry_fxp.h"
#include "vltn_quaternion_fxp.h"

/* Runs one row; returns the number of outputs written to out. */
static int evaluate(const FxpGeometryRow* row, int32_t out[9], int32_t* returned)
{
    /* Operands lie back to back in the row: a second vector starts at word 3, a second quaternion
       or a vector after a quaternion at word 4, and a second matrix or a vector after a matrix at
       word 9. */
    const int32_t* in = row->in;
    int32_t scratch[4];
    *returned = 0;
    switch ((FxpGeometryOp)row->op)
    {
    case FXP_G_CROSS:
        vltn_cross_product_q30(in, in + 3, out);
        return 3;
    case FXP_G_DOT:
        out[0] = vltn_dot_product_q30(in, in + 3);
        return 1;
    case FXP_G_SCALAR_PRODUCT:
        out[0] = vltn_math_scalar_product_fxp(in, in + 3);
        return 1;
    case FXP_G_MATRIX_MULT:
        MatrixMult2_fxp(in, in + 9, out);
        return 9;
    case FXP_G_MATRIX_VECTOR:
        MatrixVectorMult_fxp(in, in + 9, out);
        return 3;
    case FXP_G_TRANSPOSE:
        MatrixTranspose_fxp(in, out);
        return 9;
    case FXP_G_SYMMETRIC_INVERSE:
        MatrixSymm3DInverse_fxp(in, out);
        return 9;
    case FXP_G_QUAT_MULT:
        vltn_math_quat_mult_fxp(in, in + 4, out);
        return 4;
    case FXP_G_QUAT_ADD:
        vltn_math_quat_add_fxp(in, in + 4, out);
        return 4;
    case FXP_G_QUAT_INVERT:
        vltn_math_quat_invert_fxp(in, out);
        return 4;
    /* Body to inertial and back with the same quaternion should give the input vector again, up to
       rounding. */
    case FXP_G_ROTATE_THERE_AND_BACK:
        vltn_math_quat_rotate_BtoI_fxp(in, in + 4, scratch);
        vltn_math_quat_rotate_ItoB_fxp(in, scratch, out);
        return 3;
    /* Both functions get the same input and their results sit side by side, so the row can hold
       each to its expected value. */
    case FXP_G_ROTATE_ALIAS:
        vltn_math_quat_rotate_fxp(in, in + 4, out);
        vltn_math_quat_rotate_BtoI_fxp(in, in + 4, out + 3);
        return 6;
    case FXP_G_MATRIX_TO_QUAT:
        vltn_math_matrix_to_quat_fxp(in, out);
        return 4;
    case FXP_G_ROTATION_MATRIX:
        vlt_quaternion_to_rotation_R_ItoB(in, out);
        return 9;
    case FXP_G_ACCEL_TILT:
        vlt_compute_quat_from_accel_q30(in, out);
        return 4;
    case FXP_G_NORM:
        out[0] = vlt_vector3_norm_Q30(in);
        return 1;
    case FXP_G_ERROR_LENGTH:
        out[0] = vlt_vector3_err_Q30(in, in + 3);
        return 1;
    case FXP_G_NORMALISE_VECTOR:
        vltn_normalize_vector_q30(in, out);
        return 3;
    /* This function works in place, so the row's constant input is copied first. */
    case FXP_G_NORMALISE_QUAT:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = in[3];
        vltn_normalize_quaternion_q30(out);
        return 4;
    case FXP_G_NORMALISE_HALVED:
        vlt_vector3_normalize_Q30(in, out);
        return 3;
    case FXP_G_ROTATION_VECTOR:
        *returned = vltn_math_quat_to_rotation_vector_fxp(in, out);
        return 3;
    case FXP_G_SCALAR_PART:
        *returned = vltn_math_compute_scalar_part_fxp(in, out);
        return 4;
    case FXP_G_ATAN2:
        out[0] = vltn_math_atan2_q15_fxp(in[0], in[1]);
        return 1;
    case FXP_G_SIN_Q15:
        out[0] = vltn_math_sin_q15_fxp(in[0]);
        return 1;
    case FXP_G_COS_Q15:
        out[0] = vltn_math_cos_q15_fxp(in[0]);
        return 1;
    case FXP_G_SIN_Q30:
        out[0] = vltn_math_sin_q30_fxp(in[0]);
        return 1;
    case FXP_G_COS_Q30:
        out[0] = vltn_math_cos_q30_fxp(in[0]);
        return 1;
    }
    return 0;
}

/* The return code must match exactly; the tolerance applies to the outputs alone. */
static int checkRows(FxpReport* report, const char* table, const FxpGeometryRow* rows,
                     int32_t count)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < count; ++i)
    {
        int32_t out[9];
        int32_t returned;
        int outputs = evaluate(&rows[i], out, &returned);
        int k;
        fxp_report_equal(report, table, i, returned, rows[i].returned);
        for (k = 0; k < outputs; ++k)
        {
            /* Widened first, because the difference of two 32-bit values may not fit: 2147483647 -
               (-1) would overflow. */
            int64_t error = (int64_t)out[k] - rows[i].want[k];
            /* Folded in whether or not it is within tolerance, so the report takes in the exact
               value of every output. */
            fxp_report_fold(report, out[k]);
            /* With a tolerance of 2 and 100 wanted, 102 passes and 103 is reported. The reported
               index joins row and output, so row 12, output 3 appears as 123; k is at most 8,
               which keeps the two apart. */
            if (error > rows[i].tolerance || error < -rows[i].tolerance)
                fxp_report_equal(report, table, i * 10 + k, out[k], rows[i].want[k]);
        }
    }
    return (int)(report->failures - failuresBefore);
}

int fxp_check_geometry_edges(FxpReport* report)
{
    return checkRows(report, "fxpGeometryEdgeRows", fxpGeometryEdgeRows, fxpGeometryEdgeRowsCount);
}

int fxp_check_vectors_and_matrices(FxpReport* report)
{
    return checkRows(report, "fxpVectorMatrixRows", fxpVectorMatrixRows, fxpVectorMatrixRowsCount);
}

int fxp_check_trigonometry(FxpReport* report)
{
    return checkRows(report, "fxpTrigonometryRows", fxpTrigonometryRows, fxpTrigonometryRowsCount);
}
