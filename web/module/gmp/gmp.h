// The WebAssembly build's GMP: GMP's own mini-gmp and mini-mpq (a subset of the mpz and mpq
// functions, with the same names and results), which build in seconds where the whole library
// takes minutes. scripts/web-libraries.sh installs this header beside them; native builds use
// the real GMP.
#ifndef TRIVEKTA_WEB_GMP_H
#define TRIVEKTA_WEB_GMP_H

#include "mini-gmp.h"
#include "mini-mpq.h"

/* mpz_sizeinbase for base 10 as GMP works it: from the bit length, exact or one too many (GMP's
   promise, which the callers allow for). mini-gmp's own converts the whole number to count its
   digits exactly, thousands of times slower on the long numbers of the exact reference. */
static inline size_t trivekta_mpz_sizeinbase(const __mpz_struct* z, int base) {
  if (base != 10 || z->_mp_size == 0) return mpz_sizeinbase(z, base);
  /* Slightly above log10(2), so that the count is never below the true one. */
  return (size_t)((double)mpz_sizeinbase(z, 2) * 0.30102999566398120) + 1;
}
#define mpz_sizeinbase(z, base) trivekta_mpz_sizeinbase((z), (base))

#endif
