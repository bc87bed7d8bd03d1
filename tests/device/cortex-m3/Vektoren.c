/* The vector table of the emulated Cortex-M3 and Cortex-M0+: the initial stack pointer and the reset
 * entry, newlib's _start, which sets up the C library over semihosting and calls main.
 * A fault ends the run through semihosting, so that a crash never hangs the test. */
#include <stdint.h>

extern void _start(void);
extern char __stack_top[];

static void Fehler(void) {
    /* SYS_EXIT with ADP_Stopped_RunTimeErrorUnknown */
    register uint32_t op __asm__("r0") = 0x18;
    register uint32_t grund __asm__("r1") = 0x20023;
    __asm__ volatile("bkpt 0xab" : : "r"(op), "r"(grund));
    for (;;) {
    }
}

__attribute__((section(".vektoren"), used)) const uintptr_t Vektoren[16] = {
    (uintptr_t)__stack_top, (uintptr_t)&_start, (uintptr_t)&Fehler, (uintptr_t)&Fehler,
    (uintptr_t)&Fehler,     (uintptr_t)&Fehler, (uintptr_t)&Fehler};
