/* Start-up of the counted programs on an emulated Cortex-M0 or M3: the vector table, main,
 * then the end of the run through semihosting, whose status tells a fault from a good end.
 * Nothing needs initialised data or a zeroed .bss. */
#include <stdint.h>

extern int main(void);
extern char __stack_top[];

static void Ende(uint32_t grund) {
    register uint32_t op __asm__("r0") = 0x18; /* SYS_EXIT */
    register uint32_t r1 __asm__("r1") = grund;
    __asm__ volatile("bkpt 0xab" : : "r"(op), "r"(r1));
    for (;;) {
    }
}

void _start(void) {
    /* ADP_Stopped_ApplicationExit, or RunTimeErrorUnknown */
    Ende(main() == 0 ? 0x20026u : 0x20023u);
}

static void Fehler(void) {
    Ende(0x20023u);
}

__attribute__((section(".vektoren"), used)) const uintptr_t Vektoren[16] = {
    (uintptr_t)__stack_top, (uintptr_t)&_start, (uintptr_t)&Fehler, (uintptr_t)&Fehler};
