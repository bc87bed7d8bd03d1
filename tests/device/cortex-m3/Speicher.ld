/* The emulated board's 4 MiB of RAM at address 0 hold everything: the vector table first,
 * then code, constants, data, the heap and at the top the stack. */
MEMORY { RAM (rwx) : ORIGIN = 0x00000000, LENGTH = 4M }

ENTRY(_start)

SECTIONS {
    .text : {
        KEEP(*(.vektoren))
        *(.text .text.*)
        KEEP(*(.init)) KEEP(*(.fini))
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __preinit_array_start = .; KEEP(*(.preinit_array)) __preinit_array_end = .;
        __init_array_start = .; KEEP(*(SORT(.init_array.*))) KEEP(*(.init_array)) __init_array_end = .;
        __fini_array_start = .; KEEP(*(.fini_array)) __fini_array_end = .;
    } > RAM
    .ARM.exidx : { *(.ARM.exidx* .gnu.linkonce.armexidx.*) } > RAM
    .data : { . = ALIGN(4); *(.data .data.*) . = ALIGN(4); } > RAM
    .bss (NOLOAD) : {
        __bss_start__ = .;
        *(.bss .bss.*) *(COMMON)
        . = ALIGN(8);
        __bss_end__ = .;
    } > RAM
    end = .;
    _end = .;
    __end__ = .;
    __stack_top = ORIGIN(RAM) + LENGTH(RAM);
    __stack = __stack_top;
    __HeapLimit = __stack_top - 64K;
}
