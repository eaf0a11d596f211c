/* Semihosting calls to the debugger or emulator that runs a test program:
 * text out and the exit code in. */
#ifndef CORTEX_M4_SEMIHOSTING_H
#define CORTEX_M4_SEMIHOSTING_H

void semihosting_write(const char* text);
void semihosting_exit(int code) __attribute__((noreturn));

#endif
