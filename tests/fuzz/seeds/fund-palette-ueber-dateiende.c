const unsigned short int img [] = 
{ 0x0305,  /* Format-ID */
  0xF81F, /* hollow */
  4,  /* dX */
  2,  /* dY,*/
/* Palettenanfa1F, // 0 R: 248 G: 0 B: 0
  0x07E0, // 1 R: 0 G: 252 B: 0
  0xF800, // 2 R: 0 G: 0 B: 248
  0xFFFF, // 3 R: 255 G: 255 B: 255
  0x0841, // 4 R: 8 G:ng */
  5,  /* Palettenlaenge */
  0x001F, // 0 R: 248 G: 0 B: 0
  0x07E0, // 1 R: 0 G: 252 B: 0
  0xF800, // 2 R: 0 G: 0 B: 248
  0xFFFF, // 3 R: 255 G: 255 B: 255
  0x0841, // 4 R: 8 G: 8 B: 8
/* Palettenende */
  0x8000, 0x0044};
 /* ende */ 
/* Gesamte Laenge: 24 Bytes */
