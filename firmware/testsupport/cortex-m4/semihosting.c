#include "semihosting.h"

#include <stdint.h>

#define SYS_WRITE0 0x04
/* Unlike SYS_EXIT on 32-bit cores, this one carries an exit code. */
#define SYS_EXIT_EXTENDED 0x20
#define ADP_STOPPED_APPLICATION_EXIT 0x20026

static int call(int operation, const void* argument)
{
    register int r0 __asm__("r0") = operation;
    register const void* r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

void semihosting_write(const char* text)
{
    call(SYS_WRITE0, text);
}

void semihosting_exit(int code)
{
    uint32_t block[2] = {ADP_STOPPED_APPLICATION_EXIT, (uint32_t)code};
    call(SYS_EXIT_EXTENDED, block);
    for (;;)
    {
    }
}

/* The test programs print through this. */
void fxp_print(const char* text)
{
    semihosting_write(text);
}
