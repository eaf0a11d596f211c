#!/usr/bin/python3
# Writes catalogue.csv: every sensor type (ids 0 to 63, plain and wake-up,
# and a few unsupported ids) with its short, enumerator and display names.
# Run by hand; the CSV is committed.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
WAKE_UP = 0x80000000

# id, short name, enumerator name
SENSORS = [
    (0, '', 'SENSOR_RESERVED'),
    (1, 'ACCELEROMETER', 'SENSOR_ACCELEROMETER'),
    (2, 'MAGNETOMETER', 'SENSOR_MAGNETOMETER'),
    (3, 'ORIENTATION', 'SENSOR_ORIENTATION'),
    (4, 'GYROSCOPE', 'SENSOR_GYROSCOPE'),
    (5, 'LIGHT', 'SENSOR_LIGHT'),
    (6, 'PRESSURE', 'SENSOR_PRESSURE'),
    (7, 'TEMPERATURE', 'SENSOR_TEMPERATURE'),
    (8, 'PROXIMITY', 'SENSOR_PROXIMITY'),
    (9, 'GRAVITY', 'SENSOR_GRAVITY'),
    (10, 'LINEAR_ACCELERATION', 'SENSOR_LINEAR_ACCELERATION'),
    (11, 'ROTATION_VECTOR', 'SENSOR_ROTATION_VECTOR'),
    (12, 'HUMIDITY', 'SENSOR_HUMIDITY'),
    (13, 'AMBIENT_TEMPERATURE', 'SENSOR_AMBIENT_TEMPERATURE'),
    (14, 'UNCAL_MAGNETOMETER', 'SENSOR_UNCAL_MAGNETOMETER'),
    (15, 'GAME_ROTATION_VECTOR', 'SENSOR_GAME_ROTATION_VECTOR'),
    (16, 'UNCAL_GYROSCOPE', 'SENSOR_UNCAL_GYROSCOPE'),
    (17, 'SMD', 'SENSOR_SMD'),
    (18, 'STEP_DETECTOR', 'SENSOR_STEP_DETECTOR'),
    (19, 'STEP_COUNTER', 'SENSOR_STEP_COUNTER'),
    (20, 'GEOMAG_ROTATION_VECTOR', 'SENSOR_GEOMAG_ROTATION_VECTOR'),
    (21, 'HEART_RATE', 'SENSOR_HEART_RATE'),
    (22, 'TILT_DETECTOR', 'SENSOR_TILT_DETECTOR'),
    (23, 'WAKE_GESTURE', 'SENSOR_WAKE_GESTURE'),
    (24, 'GLANCE_GESTURE', 'SENSOR_GLANCE_GESTURE'),
    (25, 'PICK_UP_GESTURE', 'SENSOR_PICK_UP_GESTURE'),
    (26, 'BAC', 'SENSOR_BAC'),
    (27, 'PDR', 'SENSOR_PDR'),
    (28, 'B2S', 'SENSOR_B2S'),
    (29, 'ACC_ROTATION_VECTOR', 'SENSOR_3AXIS'),
    (30, 'EIS', 'SENSOR_EIS'),
    (31, 'OIS', 'SENSOR_OIS'),
    (32, 'RAW_ACCELEROMETER', 'SENSOR_RAW_ACCELEROMETER'),
    (33, 'RAW_GYROSCOPE', 'SENSOR_RAW_GYROSCOPE'),
    (34, 'RAW_MAGNETOMETER', 'SENSOR_RAW_MAGNETOMETER'),
    (35, 'RAW_TEMPERATURE', 'SENSOR_RAW_TEMPERATURE'),
    (36, 'KWR', 'SENSOR_KWR'),
    (37, 'MIC', 'SENSOR_MIC'),
    (38, 'XT_IMU', 'SENSOR_XTIMU'),
    (39, 'RAW_PPG', 'SENSOR_RAW_PPG'),
    (40, 'HRV', 'SENSOR_HRV'),
    (41, 'SLEEP_ANALYSIS', 'SENSOR_SLEEP_ANALYSIS'),
    (42, 'AAR_WEARABLE', 'SENSOR_BAC_EXTENDED'),
    (43, 'AAR_STATISTICS', 'SENSOR_BAC_STATISTICS'),
    (44, 'FLOOR_CLIMB_COUNTER', 'SENSOR_FLOOR_CLIMB_COUNTER'),
    (45, 'ENERGY_EXPENDITURE', 'SENSOR_ENERGY_EXPENDITURE'),
    (46, 'DISTANCE', 'SENSOR_DISTANCE'),
    (47, 'SHAKE', 'SENSOR_SHAKE'),
    (48, 'DOUBLE_TAP', 'SENSOR_DOUBLE_TAP'),
    (49, 'CUSTOM_0', 'SENSOR_CUSTOM0'),
    (50, 'CUSTOM_1', 'SENSOR_CUSTOM1'),
    (51, 'CUSTOM_2', 'SENSOR_CUSTOM2'),
    (52, 'CUSTOM_3', 'SENSOR_CUSTOM3'),
    (53, 'CUSTOM_4', 'SENSOR_CUSTOM4'),
    (54, 'CUSTOM_5', 'SENSOR_CUSTOM5'),
    (55, 'CUSTOM_6', 'SENSOR_CUSTOM6'),
    (56, 'CUSTOM_7', 'SENSOR_CUSTOM7'),
    (57, 'WOM', 'SENSOR_WOM'),
    (58, 'SEDENTARY_REMIND', 'SENSOR_SEDENTARY_REMIND'),
    (59, 'DATA_ENCRYPTION', 'SENSOR_DATA_ENCRYPTION'),
    (60, 'FSYNC_EVENT', 'SENSOR_FSYNC_EVENT'),
    (61, 'HIGH_RATE_GYRO', 'SENSOR_HIGH_RATE_GYRO'),
    (62, 'CUSTOM_BSCD', 'SENSOR_CUSTOM_BAC_SC_EE_DIST'),
    (63, 'HRM_LOGGER', 'SENSOR_HRM_LOGGER'),
]

SPECIAL_DISPLAY = {17: "Significant Motion Detector", 26: "Activity Classifier", 28: "Bring to See"}


def display_name(sensor_type, short):
    if sensor_type in SPECIAL_DISPLAY:
        return SPECIAL_DISPLAY[sensor_type]
    if not short:
        return "Unknown"
    words = short.lower().split("_")
    return " ".join(w[:1].upper() + w[1:] for w in words)


rows = []
for sensor_id, short, enum in SENSORS:
    rows.append((sensor_id, short, enum, display_name(sensor_id, short)))
    wake_enum = enum if sensor_id == 48 else enum + "_WU"
    rows.append((sensor_id | WAKE_UP, short, wake_enum, display_name(sensor_id | WAKE_UP, short)))
for sensor_type in (64, 64 | WAKE_UP, 70, 0x7FFFFFFF):
    rows.append((sensor_type, "", "", "Unknown"))

with open(os.path.join(HERE, "catalogue.csv"), "w") as out:
    out.write("type,short name,enumerator name,display name\n")
    for row in rows:
        out.write("%d,%s,%s,%s\n" % row)
