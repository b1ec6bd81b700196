// How the process's heap treats large blocks, set once at start by every program that
// loads draw files.
#pragma once

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ravelo {

// Every block of 128 KiB or more gets pages of its own, given back to the system when it
// is freed. glibc starts so but raises that size to the largest such block freed (up to
// 32 MB): from then on a load's buffers (the file's bytes, the line views, the per-line
// data) come from the heap and stay resident after it, some 36 MB for 1,000,000 draws.
// With the size fixed they go with the load. Other systems need nothing here.
inline void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace ravelo
