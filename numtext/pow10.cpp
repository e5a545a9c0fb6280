/*
 * Holds the constant tables of powers of ten that ScaleByPow10 multiplies or divides by. An
 * exponent m below 5120 is split into m mod 32 from kPow10Small, 32·((m div 32) mod 16) from
 * kPow10Medium and 512·(m div 512) from kPow10Large. A scaling therefore takes at most one entry
 * from each table and rounds at most three times. Each entry is built with ExactExtended from a
 * 64-bit significand and a binary exponent, so no reading of a decimal literal decides it.
 * kPow10Small[0] is read whenever m is a multiple of 32, and multiplying or dividing by that exact
 * 1 changes nothing.
 */
#include "numtext/pow10.h"

namespace numtext {

// Each entry is m · 2^k with m the 64 leading bits of the exact power, rounded to nearest with
// ties to even, from exact integer arithmetic:
//   p = 10**n; s = p.bit_length() - 64; m = p >> s, rounded on the bits below (ties to even);
//   k = s (for s <= 0, m = p << -s)
// Constant-initialised, so that they are ready before any other static initialiser runs.
constinit const Extended kPow10Small[32] = {ExactExtended(0x8000000000000000, -63),  // 10^0
                                            ExactExtended(0xA000000000000000, -60),  // 10^1
                                            ExactExtended(0xC800000000000000, -57),  // 10^2
                                            ExactExtended(0xFA00000000000000, -54),  // 10^3
                                            ExactExtended(0x9C40000000000000, -50),  // 10^4
                                            ExactExtended(0xC350000000000000, -47),  // 10^5
                                            ExactExtended(0xF424000000000000, -44),  // 10^6
                                            ExactExtended(0x9896800000000000, -40),  // 10^7
                                            ExactExtended(0xBEBC200000000000, -37),  // 10^8
                                            ExactExtended(0xEE6B280000000000, -34),  // 10^9
                                            ExactExtended(0x9502F90000000000, -30),  // 10^10
                                            ExactExtended(0xBA43B74000000000, -27),  // 10^11
                                            ExactExtended(0xE8D4A51000000000, -24),  // 10^12
                                            ExactExtended(0x9184E72A00000000, -20),  // 10^13
                                            ExactExtended(0xB5E620F480000000, -17),  // 10^14
                                            ExactExtended(0xE35FA931A0000000, -14),  // 10^15
                                            ExactExtended(0x8E1BC9BF04000000, -10),  // 10^16
                                            ExactExtended(0xB1A2BC2EC5000000, -7),   // 10^17
                                            ExactExtended(0xDE0B6B3A76400000, -4),   // 10^18
                                            ExactExtended(0x8AC7230489E80000, 0),    // 10^19
                                            ExactExtended(0xAD78EBC5AC620000, 3),    // 10^20
                                            ExactExtended(0xD8D726B7177A8000, 6),    // 10^21
                                            ExactExtended(0x878678326EAC9000, 10),   // 10^22
                                            ExactExtended(0xA968163F0A57B400, 13),   // 10^23
                                            ExactExtended(0xD3C21BCECCEDA100, 16),   // 10^24
                                            ExactExtended(0x84595161401484A0, 20),   // 10^25
                                            ExactExtended(0xA56FA5B99019A5C8, 23),   // 10^26
                                            ExactExtended(0xCECB8F27F4200F3A, 26),   // 10^27
                                            ExactExtended(0x813F3978F8940984, 30),   // 10^28
                                            ExactExtended(0xA18F07D736B90BE5, 33),   // 10^29
                                            ExactExtended(0xC9F2C9CD04674EDF, 36),   // 10^30
                                            ExactExtended(0xFC6F7C4045812296, 39)};  // 10^31

// Index 0 is a placeholder: scaling skips a zero index.
constinit const Extended kPow10Medium[16] = {ExactExtended(0x8000000000000000, -63),    // 10^0
                                             ExactExtended(0x9DC5ADA82B70B59E, 43),     // 10^32
                                             ExactExtended(0xC2781F49FFCFA6D5, 149),    // 10^64
                                             ExactExtended(0xEFB3AB16C59B14A3, 255),    // 10^96
                                             ExactExtended(0x93BA47C980E98CE0, 362),    // 10^128
                                             ExactExtended(0xB616A12B7FE617AA, 468),    // 10^160
                                             ExactExtended(0xE070F78D3927556B, 574),    // 10^192
                                             ExactExtended(0x8A5296FFE33CC930, 681),    // 10^224
                                             ExactExtended(0xAA7EEBFB9DF9DE8E, 787),    // 10^256
                                             ExactExtended(0xD226FC195C6A2F8C, 893),    // 10^288
                                             ExactExtended(0x81842F29F2CCE376, 1000),   // 10^320
                                             ExactExtended(0x9FA42700DB900AD2, 1106),   // 10^352
                                             ExactExtended(0xC4C5E310AEF8AA17, 1212),   // 10^384
                                             ExactExtended(0xF28A9C07E9B09C59, 1318),   // 10^416
                                             ExactExtended(0x957A4AE1EBF7F3D4, 1425),   // 10^448
                                             ExactExtended(0xB83ED8DC0795A262, 1531)};  // 10^480

// ScaleByPow10 returns before indexing when |n| >= 5120, so m div 512 is at most 9 and stays
// inside these ten entries. For n = 1000: 1000 mod 32 = 8, (1000 div 32) mod 16 = 31 mod 16 = 15,
// and 1000 div 512 = 1. So v is multiplied by 10^8, then 10^480, then 10^512, and 8 + 480 + 512 =
// 1000; for n = −1000 it is divided by the same three entries in that order. The largest medium
// and small exponents, 480 and 31, sum to 511, just below 512, so every m from 0 to 5119 has
// exactly one split.
constinit const Extended kPow10Large[10] = {ExactExtended(0x8000000000000000, -63),     // 10^0
                                            ExactExtended(0xE319A0AEA60E91C7, 1637),    // 10^512
                                            ExactExtended(0xC976758681750C17, 3338),    // 10^1024
                                            ExactExtended(0xB2B8353B3993A7E4, 5039),    // 10^1536
                                            ExactExtended(0x9E8B3B5DC53D5DE5, 6740),    // 10^2048
                                            ExactExtended(0x8CA554C020A1F0A6, 8441),    // 10^2560
                                            ExactExtended(0xF9895D25D88B5A8B, 10141),   // 10^3072
                                            ExactExtended(0xDD5DC8A2BF27F3F8, 11842),   // 10^3584
                                            ExactExtended(0xC46052028A20979B, 13543),   // 10^4096
                                            ExactExtended(0xAE3511626ED559F0, 15244)};  // 10^4608

}  // namespace numtext
