// The WebAssembly build's GMP: GMP's own mini-gmp and mini-mpq (a subset of the mpz and mpq
// functions, with the same names and results), which build in seconds where the whole library
// takes minutes. scripts/web-libraries.sh installs this header beside them; native builds use
// the real GMP.
#ifndef TRIVEKTA_WEB_GMP_H
#define TRIVEKTA_WEB_GMP_H

#include "mini-gmp.h"
#include "mini-mpq.h"

#endif
