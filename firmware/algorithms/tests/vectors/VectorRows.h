/* Row types of the committed vector tables, shared by the host tests and the
 * Cortex-M4 test program. */
#ifndef FXP_VECTOR_ROWS_H
#define FXP_VECTOR_ROWS_H

#include <stdint.h>

/* The functions a scalar row can name. */
typedef enum FxpOp
{
    FXP_OP_MULT_Q15,
    FXP_OP_MULT_Q29,
    FXP_OP_MULT_Q30,
    FXP_OP_MULT_QFIX,
    FXP_OP_SHIFT_MULT,
    FXP_OP_MULT_Q16,
    FXP_OP_MULT_Q15_ROUNDED,
    FXP_OP_GYRO_SQUARE_NORM,
    FXP_OP_FAST_DIVIDE_Q30,
    FXP_OP_DIVIDE_Q30,
    FXP_OP_INVERSE_Q30,
    FXP_OP_INV_SQRT_Q30,
    FXP_OP_SQRT_Q30,
    FXP_OP_INV_SQRT,
    FXP_OP_FAST_SQRT,
    FXP_OP_INVERSE,
    FXP_OP_INV_SQRT_Q15,
    FXP_OP_SQRT_Q15,
    FXP_OP_INVERSE_Q15,
    FXP_OP_ABACUS_SQRT,
    FXP_OP_ABACUS_INV_SQRT_Q15,
    FXP_OP_LIMITS_VALUE,
    FXP_OP_LIMITS_CLASS,
    FXP_OP_INV_SQRT_Q15_POW
} FxpOp;

typedef enum FxpMode
{
    /* result and exponent equal the table's */
    FXP_EXACT,
    /* result * 2^(exponent - fraction bits) within the table's bounds of its real value */
    FXP_CLOSE,
    /* exponent equal, and the value close as for FXP_CLOSE */
    FXP_EXPONENT_AND_CLOSE
} FxpMode;

/* One call of a scalar function: op(a, b, c), c being a shift or a third
 * operand; unused operands are 0. */
typedef struct FxpScalarRow
{
    uint8_t op;
    uint8_t mode;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t value;
    int16_t exponent;
    double real;
    double relative;
    double absolute;
} FxpScalarRow;

typedef struct FxpPackingRow
{
    int32_t value;
    uint8_t big32[4];
    uint8_t big16[2];
    int32_t fromBig16;
    int32_t fromLittle16;
} FxpPackingRow;

/* The checksum runs over fxp_checksum_data(), which the test fills. */
typedef struct FxpChecksumRow
{
    int32_t offset;
    int32_t length;
    uint32_t hash;
} FxpChecksumRow;

typedef struct FxpHighestBitRow
{
    uint32_t value;
    uint32_t normalised;
    int16_t shifts;
} FxpHighestBitRow;

typedef struct FxpMountingRow
{
    int8_t matrix[9];
    int32_t code;
} FxpMountingRow;

/* The vector, matrix, quaternion and angle functions. */
typedef enum FxpGeometryOp
{
    FXP_G_CROSS,
    FXP_G_DOT,
    FXP_G_SCALAR_PRODUCT,
    FXP_G_MATRIX_MULT,
    FXP_G_MATRIX_VECTOR,
    FXP_G_TRANSPOSE,
    FXP_G_SYMMETRIC_INVERSE,
    FXP_G_QUAT_MULT,
    FXP_G_QUAT_ADD,
    FXP_G_QUAT_INVERT,
    FXP_G_ROTATE_THERE_AND_BACK,
    FXP_G_ROTATE_ALIAS,
    FXP_G_MATRIX_TO_QUAT,
    FXP_G_ROTATION_MATRIX,
    FXP_G_ACCEL_TILT,
    FXP_G_NORM,
    FXP_G_ERROR_LENGTH,
    FXP_G_NORMALISE_VECTOR,
    FXP_G_NORMALISE_QUAT,
    FXP_G_NORMALISE_HALVED,
    FXP_G_ROTATION_VECTOR,
    FXP_G_SCALAR_PART,
    FXP_G_ATAN2,
    FXP_G_SIN_Q15,
    FXP_G_COS_Q15,
    FXP_G_SIN_Q30,
    FXP_G_COS_Q30
} FxpGeometryOp;

/* One call: inputs in order (vectors, quaternions, matrices), every output
 * within tolerance units of want, and the return value where there is one. */
typedef struct FxpGeometryRow
{
    uint8_t op;
    int32_t in[18];
    int32_t want[9];
    int32_t tolerance;
    int32_t returned;
} FxpGeometryRow;

/* The rate converters, filters, variance trackers, logarithms and least
 * squares; each op documents its in and want words in signal_vectors.py. */
typedef enum FxpSignalOp
{
    FXP_S_DECIMATOR,
    FXP_S_INTERP_1D,
    FXP_S_INTERP_3D,
    FXP_S_ADAPTIVE,
    FXP_S_SATURATE,
    FXP_S_VARIANCE,
    FXP_S_VARIANCE3_REAL,
    FXP_S_LOG,
    FXP_S_EXP,
    FXP_S_RLS,
    FXP_S_RLS_ZERO_REGRESSOR
} FxpSignalOp;

/* Every want word within tolerance units. */
typedef struct FxpSignalRow
{
    uint8_t op;
    int32_t in[12];
    int32_t want[16];
    int32_t tolerance;
} FxpSignalRow;

/* The propagation, triad, correction and gravity checks; each op documents
 * its in and want words in orientation_vectors.py. */
typedef enum FxpOrientationOp
{
    FXP_O_ZERO_INCREMENT,
    FXP_O_CONSTANT_RATE,
    FXP_O_TRIGO_STEP,
    FXP_O_TRIAD,
    FXP_O_TRIAD_KEEPS,
    FXP_O_GRAVITY,
    FXP_O_ACC_PARALLEL,
    FXP_O_ACC_CONVERGES,
    FXP_O_MAG_THRESHOLD,
    FXP_O_FUSED_CONVERGES
} FxpOrientationOp;

/* Want words within tolerance units, or a rotation within angle radians
 * where the op compares rotations. */
typedef struct FxpOrientationRow
{
    uint8_t op;
    int32_t in[16];
    int32_t want[9];
    int32_t tolerance;
    double angle;
} FxpOrientationRow;

/* The offset and gyroscope bias calibrations; each op documents its in and
 * want words in calibration_vectors.py. */
typedef enum FxpCalibrationOp
{
    FXP_C_GYRO_CONSTANT,
    FXP_C_GYRO_JUMP,
    FXP_C_GYRO_TEMPERATURE,
    FXP_C_GYRO_SAMPLING,
    FXP_C_GYRO_CUMULANT,
    FXP_C_GYRO_STILL,
    FXP_C_CUSTOM_PARAM,
    FXP_C_FIELD_NORM_BEFORE,
    FXP_C_HIGH_VARIANCE,
    FXP_C_MAG_SPHERE,
    FXP_C_ACC_REST,
    FXP_C_REFERENCE_CHANGE,
    FXP_C_FAR_SAMPLE,
    FXP_C_GYR_INTERFACE,
    FXP_C_MAG_TURNING,
    FXP_C_FAST_TURN
} FxpCalibrationOp;

/* Every want word within tolerance units. */
typedef struct FxpCalibrationRow
{
    uint8_t op;
    int32_t in[12];
    int32_t want[16];
    int32_t tolerance;
} FxpCalibrationRow;

#endif
