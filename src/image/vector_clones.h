// Row kernels marked SPOTWISE_VECTOR_CLONES are compiled twice, for the portable baseline and for
// AVX2, and the loader picks the one the processor runs; the release build itself stays portable.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define SPOTWISE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define SPOTWISE_VECTOR_CLONES
#endif
