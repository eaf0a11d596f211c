/* Byte packing, a data checksum and bit normalisation for the sensor-hub
 * algorithms. */
#ifndef VLTN_BINARY_H
#define VLTN_BINARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Most significant byte first; each returns out. */
uint8_t* vltn_int32_to_big8(int32_t value, uint8_t out[4]);
uint8_t* vltn_int16_to_big8(int32_t value, uint8_t out[2]);

int32_t vltn_big8_to_int32(const uint8_t in[4]);
/* Sign-extended from 16 bits. */
int32_t vltn_big8_to_int16(const uint8_t in[2]);
int32_t vltn_little8_to_int16(const uint8_t in[2]);

/* h = h * 33 + byte from 5381 over ((length - 1) mod 65536) + 1 bytes;
 * 5381 for a length of 0 or less. */
uint32_t vltn_checksum(const uint8_t* data, int32_t length);

/* Shifts *value until its highest set bit is bit 30 and returns the number of
 * left shifts (-1 for one right shift); 0 stays 0. */
int16_t vltn_get_highest_bit_position(uint32_t* value);

#ifdef __cplusplus
}
#endif

#endif
