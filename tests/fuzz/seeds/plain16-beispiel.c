const unsigned short int bild [] = 
{ 0x0000,  /* Format-ID */
  0xF81F, /* hollow */
  5,  /* dX */
  1,  /* dY */
0xF81F,0xFFFF,0x0000,0x51A2,0xFFFF, 0 };
/* Gesamte Laenge: 19 Bytes */
