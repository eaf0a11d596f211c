/* What the packet codec's source files share: its decoding steps and length tables. */
#ifndef HUBLINE_DYNPROTOCOL_INTERNAL_H
#define HUBLINE_DYNPROTOCOL_INTERNAL_H

#include "Hubline/DynProtocol.h"

/* -1 when the type is rejected or fewer bytes arrived than its layout needs. */
int dynpro_decode_event(const DynProtocol* codec, const uint8_t* bytes, uint16_t count,
                        DynProEvent* event);
int dynpro_decode_response(const DynProtocol* codec, uint8_t id, const uint8_t* bytes,
                           uint16_t count, DynProPacket* packet);
/* Payload lengths after the two header bytes; DYNPRO_LENGTH_NONE for no such id. */
uint16_t dynpro_command_length(uint8_t id);
uint16_t dynpro_response_length(uint8_t id);

#endif
