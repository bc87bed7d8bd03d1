/* Both emulated boards: code and constants from address 0 (the micro:bit's flash, the MPS2's
 * first RAM), the stack and .bss in 16 KiB at 0x20000000, which both have. */
MEMORY { FLASH (rx) : ORIGIN = 0, LENGTH = 256K  RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 16K }
ENTRY(_start)
SECTIONS {
    .text : { KEEP(*(.vektoren)) *(.text .text.*) *(.rodata .rodata.*) } > FLASH
    .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) } > RAM
    __stack_top = ORIGIN(RAM) + LENGTH(RAM);
}
