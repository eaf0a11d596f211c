/*
 * Checks byte packing, the checksum, bit normalisation and the mounting code against rows of
 * expected values. Each check walks its own table, passes results to the shared report under the
 * row's index, and returns only the failures it added itself, so several checks can run on one
 * report.
 */
#include "VectorChecks.h"

#include "VectorTables.h"
#include "vltn_binary.h"
#include "vltn_scalar_algebra_fxp.h"

int fxp_check_packing(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < fxpPackingRowsCount; ++i)
    {
        const FxpPackingRow* row = &fxpPackingRows[i];
        uint8_t big32[4] = {0, 0, 0, 0};
        uint8_t big16[2] = {0, 0};
        int k;
        /* The packers must return the buffer they were given, so the pointers are compared and the
           outcome is reported against 1. */
        fxp_report_equal(report, "int32_to_big8 result", i,
                         vltn_int32_to_big8(row->value, big32) == big32, 1);
        fxp_report_equal(report, "int16_to_big8 result", i,
                         vltn_int16_to_big8(row->value, big16) == big16, 1);
        for (k = 0; k < 4; ++k)
            fxp_report_equal(report, "int32_to_big8", i, big32[k], row->big32[k]);
        for (k = 0; k < 2; ++k)
            fxp_report_equal(report, "int16_to_big8", i, big16[k], row->big16[k]);
        /* Unpacking starts from the table's bytes, not from those packed above, so a byte order
           wrong in both directions cannot cancel out. */
        fxp_report_equal(report, "big8_to_int32", i, vltn_big8_to_int32(row->big32), row->value);
        fxp_report_equal(report, "big8_to_int16", i, vltn_big8_to_int16(row->big16),
                         row->fromBig16);
        /* The same two bytes read the other way round: 0x12, 0x34 is 0x1234 big-endian and 0x3412
           little-endian. */
        fxp_report_equal(report, "little8_to_int16", i, vltn_little8_to_int16(row->big16),
                         row->fromLittle16);
    }
    return (int)(report->failures - failuresBefore);
}

/* Byte i is (i * 7 + i / 256) mod 256, as the table's generator computes it. */
static const uint8_t* checksumData(void)
{
    static uint8_t data[FXP_CHECKSUM_DATA_SIZE];
    static int filled = 0;
    int32_t i;
    /* Filled on the first call and kept for later ones. Byte 300, for example, is 2100 + 1 = 2101,
       which is 53 mod 256. */
    if (!filled)
    {
        for (i = 0; i < FXP_CHECKSUM_DATA_SIZE; ++i)
            data[i] = (uint8_t)(i * 7 + i / 256);
        filled = 1;
    }
    return data;
}

int fxp_check_checksum(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    const uint8_t* data = checksumData();
    int32_t i;
    for (i = 0; i < fxpChecksumRowsCount; ++i)
    {
        const FxpChecksumRow* row = &fxpChecksumRows[i];
        /* A negative offset selects the short literal instead of a place in the generated data. */
        const uint8_t* bytes = row->offset < 0 ? (const uint8_t*)"abc" : data + row->offset;
        fxp_report_equal(report, "checksum", i, vltn_checksum(bytes, row->length), row->hash);
    }
    return (int)(report->failures - failuresBefore);
}

int fxp_check_highest_bit(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < fxpHighestBitRowsCount; ++i)
    {
        /* The function shifts the value in place, so it gets a copy; the table is constant. */
        uint32_t value = fxpHighestBitRows[i].value;
        int16_t shifts = vltn_get_highest_bit_position(&value);
        fxp_report_equal(report, "highest bit shifts", i, shifts, fxpHighestBitRows[i].shifts);
        fxp_report_equal(report, "highest bit value", i, value, fxpHighestBitRows[i].normalised);
    }
    return (int)(report->failures - failuresBefore);
}

int fxp_check_mounting(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < fxpMountingRowsCount; ++i)
        fxp_report_equal(report, "mounting code", i,
                         vltn_math_matrix_to_scalar_fxp(fxpMountingRows[i].matrix),
                         fxpMountingRows[i].code);
    return (int)(report->failures - failuresBefore);
}
