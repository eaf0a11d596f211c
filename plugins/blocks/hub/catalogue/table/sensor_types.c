/* The sensor type catalogue: one short name and two enumerator names per id.
 * One source for every hub build, each compiling exactly one table: the
 * KX5170's (ids 0-63), the Hubline's (HUB_SENSOR_TABLE_HUBLINE, ids 0-66,
 * with its own names for 31 and 36) or the HBX4090's (HUB_SENSOR_TABLE_HBX4090,
 * ids 0-61). */
#include "Hub/sensor_types.h"

#include <string.h>

#if defined(HUB_SENSOR_TABLE_HUBLINE)
/* SENSOR_ID_COUNT sizes both name tables and also picks their optional rows: above 62 adds ids 62
   and 63, above 64 adds 64 to 66, so 67 takes both groups. The count must equal the number of
   rows. A surplus row does not compile, while a missing one leaves a null pointer that
   sensor_type_from_name would pass to strcmp. */
#define SENSOR_ID_COUNT 67u
/* This has to stay a string literal, because the enumerator table joins it to its neighbours at
   compile time: "SENSOR_" NAME_31 "_WU" becomes "SENSOR_OIS_0_WU". */
#define NAME_31 "OIS_0"
/* Both names are set together, since the default block below tests NAME_31 alone and then skips
   its NAME_36 as well. The name does not affect decoding: id 36 has the same layout in every
   build. */
#define NAME_36 "CUSTOM_PRESSURE"
#elif defined(HUB_SENSOR_TABLE_HBX4090)
/* With 62 neither optional group of rows is compiled and the last name is id 61. Ids 62 to 66 then
   have no name here but still reach the layout table: 66 gives "" as its name and
   SENSOR_LAYOUT_OIS_1 as its layout. */
#define SENSOR_ID_COUNT 62u
#else
/* 64 passes the test for more than 62 but not the one for more than 64, so the tables end at id
   63, HRM_LOGGER. */
#define SENSOR_ID_COUNT 64u
#endif
#ifndef NAME_31
/* The defaults serve each build that did not name id 31 itself, here the 62-id and the 64-id
   table. */
#define NAME_31 "OIS"
/* Short names are therefore not portable between builds: "KWR" looks up as 36 with this default
   and as 0 in the Hubline table, where the same id answers to "CUSTOM_PRESSURE". */
#define NAME_36 "KWR"
#endif

/* Index 0 (reserved) has no short name. */
static const char* const shortNames[SENSOR_ID_COUNT] = {
    "",
    "ACCELEROMETER",
    "MAGNETOMETER",
    "ORIENTATION",
    "GYROSCOPE",
    "LIGHT",
    "PRESSURE",
    "TEMPERATURE",
    "PROXIMITY",
    "GRAVITY",
    "LINEAR_ACCELERATION",
    "ROTATION_VECTOR",
    "HUMIDITY",
    "AMBIENT_TEMPERATURE",
    "UNCAL_MAGNETOMETER",
    "GAME_ROTATION_VECTOR",
    "UNCAL_GYROSCOPE",
    "SMD",
    "STEP_DETECTOR",
    "STEP_COUNTER",
    "GEOMAG_ROTATION_VECTOR",
    "HEART_RATE",
    "TILT_DETECTOR",
    "WAKE_GESTURE",
    "GLANCE_GESTURE",
    "PICK_UP_GESTURE",
    "BAC",
    "PDR",
    "B2S",
    "ACC_ROTATION_VECTOR",
    "EIS",
    NAME_31,
    "RAW_ACCELEROMETER",
    "RAW_GYROSCOPE",
    "RAW_MAGNETOMETER",
    "RAW_TEMPERATURE",
    NAME_36,
    "MIC",
    "XT_IMU",
    "RAW_PPG",
    "HRV",
    "SLEEP_ANALYSIS",
    "AAR_WEARABLE",
    "AAR_STATISTICS",
    "FLOOR_CLIMB_COUNTER",
    "ENERGY_EXPENDITURE",
    "DISTANCE",
    "SHAKE",
    "DOUBLE_TAP",
    "CUSTOM_0",
    "CUSTOM_1",
    "CUSTOM_2",
    "CUSTOM_3",
    "CUSTOM_4",
    "CUSTOM_5",
    "CUSTOM_6",
    "CUSTOM_7",
    "WOM",
    "SEDENTARY_REMIND",
    "DATA_ENCRYPTION",
    "FSYNC_EVENT",
    "HIGH_RATE_GYRO",
#if SENSOR_ID_COUNT > 62
    "CUSTOM_BSCD",
    "HRM_LOGGER",
#endif
#if SENSOR_ID_COUNT > 64
    "PRED_QUAT_0",
    "PRED_QUAT_1",
    "OIS_1",
#endif
};

/* Plain and wake-up forms; the double tap is a wake-up sensor by nature. */
static const char* const enumNames[SENSOR_ID_COUNT][2] = {
    {"SENSOR_RESERVED", "SENSOR_RESERVED_WU"},
    {"SENSOR_ACCELEROMETER", "SENSOR_ACCELEROMETER_WU"},
    {"SENSOR_MAGNETOMETER", "SENSOR_MAGNETOMETER_WU"},
    {"SENSOR_ORIENTATION", "SENSOR_ORIENTATION_WU"},
    {"SENSOR_GYROSCOPE", "SENSOR_GYROSCOPE_WU"},
    {"SENSOR_LIGHT", "SENSOR_LIGHT_WU"},
    {"SENSOR_PRESSURE", "SENSOR_PRESSURE_WU"},
    {"SENSOR_TEMPERATURE", "SENSOR_TEMPERATURE_WU"},
    {"SENSOR_PROXIMITY", "SENSOR_PROXIMITY_WU"},
    {"SENSOR_GRAVITY", "SENSOR_GRAVITY_WU"},
    {"SENSOR_LINEAR_ACCELERATION", "SENSOR_LINEAR_ACCELERATION_WU"},
    {"SENSOR_ROTATION_VECTOR", "SENSOR_ROTATION_VECTOR_WU"},
    {"SENSOR_HUMIDITY", "SENSOR_HUMIDITY_WU"},
    {"SENSOR_AMBIENT_TEMPERATURE", "SENSOR_AMBIENT_TEMPERATURE_WU"},
    {"SENSOR_UNCAL_MAGNETOMETER", "SENSOR_UNCAL_MAGNETOMETER_WU"},
    {"SENSOR_GAME_ROTATION_VECTOR", "SENSOR_GAME_ROTATION_VECTOR_WU"},
    {"SENSOR_UNCAL_GYROSCOPE", "SENSOR_UNCAL_GYROSCOPE_WU"},
    {"SENSOR_SMD", "SENSOR_SMD_WU"},
    {"SENSOR_STEP_DETECTOR", "SENSOR_STEP_DETECTOR_WU"},
    {"SENSOR_STEP_COUNTER", "SENSOR_STEP_COUNTER_WU"},
    {"SENSOR_GEOMAG_ROTATION_VECTOR", "SENSOR_GEOMAG_ROTATION_VECTOR_WU"},
    {"SENSOR_HEART_RATE", "SENSOR_HEART_RATE_WU"},
    {"SENSOR_TILT_DETECTOR", "SENSOR_TILT_DETECTOR_WU"},
    {"SENSOR_WAKE_GESTURE", "SENSOR_WAKE_GESTURE_WU"},
    {"SENSOR_GLANCE_GESTURE", "SENSOR_GLANCE_GESTURE_WU"},
    {"SENSOR_PICK_UP_GESTURE", "SENSOR_PICK_UP_GESTURE_WU"},
    {"SENSOR_BAC", "SENSOR_BAC_WU"},
    {"SENSOR_PDR", "SENSOR_PDR_WU"},
    {"SENSOR_B2S", "SENSOR_B2S_WU"},
    {"SENSOR_3AXIS", "SENSOR_3AXIS_WU"},
    {"SENSOR_EIS", "SENSOR_EIS_WU"},
    {"SENSOR_" NAME_31, "SENSOR_" NAME_31 "_WU"},
    {"SENSOR_RAW_ACCELEROMETER", "SENSOR_RAW_ACCELEROMETER_WU"},
    {"SENSOR_RAW_GYROSCOPE", "SENSOR_RAW_GYROSCOPE_WU"},
    {"SENSOR_RAW_MAGNETOMETER", "SENSOR_RAW_MAGNETOMETER_WU"},
    {"SENSOR_RAW_TEMPERATURE", "SENSOR_RAW_TEMPERATURE_WU"},
    {"SENSOR_" NAME_36, "SENSOR_" NAME_36 "_WU"},
    {"SENSOR_MIC", "SENSOR_MIC_WU"},
    {"SENSOR_XTIMU", "SENSOR_XTIMU_WU"},
    {"SENSOR_RAW_PPG", "SENSOR_RAW_PPG_WU"},
    {"SENSOR_HRV", "SENSOR_HRV_WU"},
    {"SENSOR_SLEEP_ANALYSIS", "SENSOR_SLEEP_ANALYSIS_WU"},
    {"SENSOR_BAC_EXTENDED", "SENSOR_BAC_EXTENDED_WU"},
    {"SENSOR_BAC_STATISTICS", "SENSOR_BAC_STATISTICS_WU"},
    {"SENSOR_FLOOR_CLIMB_COUNTER", "SENSOR_FLOOR_CLIMB_COUNTER_WU"},
    {"SENSOR_ENERGY_EXPENDITURE", "SENSOR_ENERGY_EXPENDITURE_WU"},
    {"SENSOR_DISTANCE", "SENSOR_DISTANCE_WU"},
    {"SENSOR_SHAKE", "SENSOR_SHAKE_WU"},
    {"SENSOR_DOUBLE_TAP", "SENSOR_DOUBLE_TAP"},
    {"SENSOR_CUSTOM0", "SENSOR_CUSTOM0_WU"},
    {"SENSOR_CUSTOM1", "SENSOR_CUSTOM1_WU"},
    {"SENSOR_CUSTOM2", "SENSOR_CUSTOM2_WU"},
    {"SENSOR_CUSTOM3", "SENSOR_CUSTOM3_WU"},
    {"SENSOR_CUSTOM4", "SENSOR_CUSTOM4_WU"},
    {"SENSOR_CUSTOM5", "SENSOR_CUSTOM5_WU"},
    {"SENSOR_CUSTOM6", "SENSOR_CUSTOM6_WU"},
    {"SENSOR_CUSTOM7", "SENSOR_CUSTOM7_WU"},
    {"SENSOR_WOM", "SENSOR_WOM_WU"},
    {"SENSOR_SEDENTARY_REMIND", "SENSOR_SEDENTARY_REMIND_WU"},
    {"SENSOR_DATA_ENCRYPTION", "SENSOR_DATA_ENCRYPTION_WU"},
    {"SENSOR_FSYNC_EVENT", "SENSOR_FSYNC_EVENT_WU"},
    {"SENSOR_HIGH_RATE_GYRO", "SENSOR_HIGH_RATE_GYRO_WU"},
#if SENSOR_ID_COUNT > 62
    {"SENSOR_CUSTOM_BAC_SC_EE_DIST", "SENSOR_CUSTOM_BAC_SC_EE_DIST_WU"},
    {"SENSOR_HRM_LOGGER", "SENSOR_HRM_LOGGER_WU"},
#endif
#if SENSOR_ID_COUNT > 64
    {"SENSOR_PRED_QUAT_0", "SENSOR_PRED_QUAT_0_WU"},
    {"SENSOR_PRED_QUAT_1", "SENSOR_PRED_QUAT_1_WU"},
    {"SENSOR_OIS_1", "SENSOR_OIS_1_WU"},
#endif
};

/* The layout column covers every id any hub build knows, whatever the length
 * of this build's names: a board may send an id its names leave out. */
#define SENSOR_LAYOUT_ID_COUNT 67u
/* The position is the id, so a row put in the middle would shift the layout of each id after it.
   One byte per entry is enough, as the enumerators run from 0 to 36; a value above 255 would no
   longer fit. Ids 64 and 65 lie inside the table and still yield SENSOR_LAYOUT_NONE, so that
   result alone does not prove an id is out of range. */
static const unsigned char layouts[SENSOR_LAYOUT_ID_COUNT] = {
    SENSOR_LAYOUT_RESERVED,            /* 0 */
    SENSOR_LAYOUT_ACCELERATION,        /* 1 */
    SENSOR_LAYOUT_VECTOR3_BIAS,        /* 2 */
    SENSOR_LAYOUT_ORIENTATION,         /* 3 */
    SENSOR_LAYOUT_VECTOR3_BIAS,        /* 4 */
    SENSOR_LAYOUT_WORD,                /* 5 */
    SENSOR_LAYOUT_WORD,                /* 6 */
    SENSOR_LAYOUT_TEMPERATURE,         /* 7 */
    SENSOR_LAYOUT_PROXIMITY,           /* 8 */
    SENSOR_LAYOUT_ACCELERATION,        /* 9 */
    SENSOR_LAYOUT_ACCELERATION,        /* 10 */
    SENSOR_LAYOUT_ROTATION,            /* 11 */
    SENSOR_LAYOUT_HUMIDITY,            /* 12 */
    SENSOR_LAYOUT_AMBIENT_TEMPERATURE, /* 13 */
    SENSOR_LAYOUT_UNCALIBRATED,        /* 14 */
    SENSOR_LAYOUT_GAME_ROTATION,       /* 15 */
    SENSOR_LAYOUT_UNCALIBRATED,        /* 16 */
    SENSOR_LAYOUT_TRIGGER,             /* 17 */
    SENSOR_LAYOUT_TRIGGER,             /* 18 */
    SENSOR_LAYOUT_STEP_COUNTER,        /* 19 */
    SENSOR_LAYOUT_ROTATION,            /* 20 */
    SENSOR_LAYOUT_HEART_RATE,          /* 21 */
    SENSOR_LAYOUT_TRIGGER,             /* 22 */
    SENSOR_LAYOUT_GESTURE,             /* 23 */
    SENSOR_LAYOUT_GESTURE,             /* 24 */
    SENSOR_LAYOUT_TRIGGER,             /* 25 */
    SENSOR_LAYOUT_ACTIVITY,            /* 26 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 27 */
    SENSOR_LAYOUT_GESTURE,             /* 28 */
    SENSOR_LAYOUT_ACC_ROTATION,        /* 29 */
    SENSOR_LAYOUT_EIS,                 /* 30 */
    SENSOR_LAYOUT_OIS,                 /* 31 */
    SENSOR_LAYOUT_RAW_VECTOR3,         /* 32 */
    SENSOR_LAYOUT_RAW_VECTOR3,         /* 33 */
    SENSOR_LAYOUT_RAW_VECTOR3,         /* 34 */
    SENSOR_LAYOUT_RAW_TEMPERATURE,     /* 35 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 36 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 37 */
    SENSOR_LAYOUT_XT_IMU,              /* 38 */
    SENSOR_LAYOUT_TWO_WORDS,           /* 39 */
    SENSOR_LAYOUT_HRV,                 /* 40 */
    SENSOR_LAYOUT_SLEEP_ANALYSIS,      /* 41 */
    SENSOR_LAYOUT_ACTIVITY_EXTENDED,   /* 42 */
    SENSOR_LAYOUT_ACTIVITY_STATISTICS, /* 43 */
    SENSOR_LAYOUT_TWO_WORDS,           /* 44 */
    SENSOR_LAYOUT_ENERGY_EXPENDITURE,  /* 45 */
    SENSOR_LAYOUT_TWO_WORDS,           /* 46 */
    SENSOR_LAYOUT_MOTION_GESTURE,      /* 47 */
    SENSOR_LAYOUT_MOTION_GESTURE,      /* 48 */
    SENSOR_LAYOUT_CUSTOM,              /* 49 */
    SENSOR_LAYOUT_CUSTOM,              /* 50 */
    SENSOR_LAYOUT_CUSTOM,              /* 51 */
    SENSOR_LAYOUT_CUSTOM,              /* 52 */
    SENSOR_LAYOUT_CUSTOM,              /* 53 */
    SENSOR_LAYOUT_CUSTOM,              /* 54 */
    SENSOR_LAYOUT_CUSTOM,              /* 55 */
    SENSOR_LAYOUT_CUSTOM,              /* 56 */
    SENSOR_LAYOUT_WOM,                 /* 57 */
    SENSOR_LAYOUT_SEDENTARY_REMIND,    /* 58 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 59 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 60 */
    SENSOR_LAYOUT_HIGH_RATE_GYRO,      /* 61 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 62 */
    SENSOR_LAYOUT_UNSUPPORTED,         /* 63 */
    SENSOR_LAYOUT_NONE,                /* 64 */
    SENSOR_LAYOUT_NONE,                /* 65 */
    SENSOR_LAYOUT_OIS_1,               /* 66 */
};

/* Returns a pointer to static text that is never null and must not be freed. The wake-up flag is
   lost on the way: 0x80000001 gives "ACCELEROMETER", and looking that name up again gives plain 1. */
const char* sensor_type_name(uint32_t type)
{
    /* The flag has to go before the range check, otherwise each wake-up type would count as past
       the table: 0x80000001 is 2147483649 as a plain number. */
    const uint32_t id = type & SENSOR_ID_MASK;
    /* An id past the table and id 0 both end in "", the latter from the table's own first row, so
       a caller cannot tell them apart by the name. */
    return id < SENSOR_ID_COUNT ? shortNames[id] : "";
}

/* Searches the short names one by one, with case significant. "SENSOR_ACCELEROMETER" is not found,
   as the enumerator names are not searched. The result never carries the wake-up flag; a caller
   that wants the wake-up form has to add bit 31. */
uint32_t sensor_type_from_name(const char* name)
{
    uint32_t id;
    /* The null test must come first, since name[0] and strcmp both need a real string. An empty
       name gets the same 0 as an unknown one. */
    if (name == NULL || name[0] == '\0')
        return 0;
    /* The scan starts at 1 because index 0 holds the empty name of the reserved id. The names
       within a build differ from each other, so the first match is the only one. */
    for (id = 1; id < SENSOR_ID_COUNT; ++id)
        if (strcmp(shortNames[id], name) == 0)
            return id;
    /* 0 is free to mean "not found" because the scan never returns the reserved id. In the Hubline
       build "OIS" ends here, as id 31 is called "OIS_0" there. */
    return 0;
}

/* Unlike the short name, this one keeps the wake-up flag visible and gives id 0 a text,
   "SENSOR_RESERVED". Id 48 is the exception: both of its forms read "SENSOR_DOUBLE_TAP". */
const char* sensor_type_enum_name(uint32_t type)
{
    const uint32_t id = type & SENSOR_ID_MASK;
    /* This check guards the row index below; the largest masked id, 0x7FFFFFFF, is far beyond any
       table. */
    if (id >= SENSOR_ID_COUNT)
        return "";
    /* The masked flag is 0 or 0x80000000, so it is turned into column 0 or 1 before it indexes the
       row. Type 0x80000004 takes row 4, column 1: "SENSOR_GYROSCOPE_WU". */
    return enumNames[id][(type & SENSOR_WAKE_UP_FLAG) ? 1 : 0];
}

/* Bounded by the layout table's own length and not by SENSOR_ID_COUNT, so the answer for an id is
   the same in each build, even where its name is "". */
SensorLayout sensor_type_layout(uint32_t type)
{
    /* Plain and wake-up types share a layout: 0x80000042 is masked to 66 and gives
       SENSOR_LAYOUT_OIS_1, just as 66 does. */
    const uint32_t id = type & SENSOR_ID_MASK;
    return id < SENSOR_LAYOUT_ID_COUNT ? (SensorLayout)layouts[id] : SENSOR_LAYOUT_NONE;
}
