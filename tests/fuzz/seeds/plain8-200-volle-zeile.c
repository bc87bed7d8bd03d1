const unsigned short int zeile [] = 
{ 0x08C8,  /* Format-ID */
  0x0000, /* hollow */
  15,  /* dX */
  1,  /* dY */
/* Palettenanfang */
  15,  /* Palettenlaenge */
  0x68C3, // 0 R: 30 G: 26 B: 106
  0x0481, // 1 R: 10 G: 146 B: 6
  0x9857, // 2 R: 190 G: 10 B: 154
  0x0551, // 3 R: 138 G: 170 B: 6
  0x86F4, // 4 R: 162 G: 222 B: 134
  0x8321, // 5 R: 10 G: 102 B: 130
  0xF036, // 6 R: 178 G: 6 B: 246
  0x613D, // 7 R: 238 G: 38 B: 98
  0x1FDE, // 8 R: 246 G: 250 B: 30
  0xC2E4, // 9 R: 34 G: 94 B: 194
  0x848E, // 10 R: 114 G: 146 B: 130
  0x687A, // 11 R: 214 G: 14 B: 110
  0x853A, // 12 R: 210 G: 166 B: 134
  0xBF9B, // 13 R: 218 G: 242 B: 186
  0xCB66, // 14 R: 54 G: 110 B: 202
/* Palettenende */
  0x0400, 0x0506, 0x0709, 0x0208, 0x0E0D, 0x0B01, 0x0A03, 0x000C, 
};
 /* ende */ 
/* Gesamte Laenge: 57 Bytes */
