/* Vector table and reset code of the Cortex-M4 test programs: the program's
 * return value becomes the emulator's exit code, and any fault ends it with
 * 99 so that a crash never passes. */
#include "semihosting.h"

#include <stdint.h>

#define FAULT_EXIT_CODE 99
#define CPACR (*(volatile uint32_t*)0xE000ED88u)

extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];
extern uint32_t _estack[];

int main(void);
void Reset_Handler(void) __attribute__((noreturn));
void Fault_Handler(void) __attribute__((noreturn));

typedef void (*Vector)(void);

__attribute__((section(".isr_vector"), used)) const Vector vectorTable[16] = {
    (Vector)(uintptr_t)_estack,
    Reset_Handler,
    Fault_Handler,
    Fault_Handler,
    Fault_Handler,
    Fault_Handler,
    Fault_Handler,
    0,
    0,
    0,
    0,
    Fault_Handler,
    Fault_Handler,
    0,
    Fault_Handler,
    Fault_Handler,
};

void Reset_Handler(void)
{
    volatile uint32_t* source = _sidata;
    volatile uint32_t* target = _sdata;
    while (target < _edata)
        *target++ = *source++;
    for (target = _sbss; target < _ebss;)
        *target++ = 0;
    /* Full access to the floating-point coprocessors CP10 and CP11. */
    CPACR |= 0xFu << 20;
    __asm__ volatile("dsb\n\tisb" ::: "memory");
    semihosting_exit(main());
}

void Fault_Handler(void)
{
    semihosting_write("fault\n");
    semihosting_exit(FAULT_EXIT_CODE);
}
