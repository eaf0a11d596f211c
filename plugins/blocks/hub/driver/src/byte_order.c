/* The byte packing of the serial routines' header, in plain C so that the
 * driver's sources stand on their own wherever they are compiled. */
#include "Hub/byte_order.h"
#include "Hub/serial_routines.h"

void write_u32_le(uint32_t value, uint8_t* out)
{
    hub_put_u32_le(out, value);
}

void write_u32_be(uint32_t value, uint8_t* out)
{
    hub_put_u32_be(out, value);
}

uint32_t bytes_to_u32(const uint8_t* bytes)
{
    return hub_get_u32_le(bytes);
}

uint16_t bytes_to_u16_be(const uint8_t* bytes)
{
    return hub_get_u16_be(bytes);
}
