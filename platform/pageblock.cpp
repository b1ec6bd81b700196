#include "pageblock.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ravelo {

#if defined(__linux__)

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

PageBlock::PageBlock(std::size_t bytes) : size_(bytes) {
    // Room to start at a huge page's boundary; the pages beyond the block are never
    // touched, so they cost address space only.
    mappedSize_ = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    mapped_ =
        ::mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped_ == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(mapped_);
    data_ = reinterpret_cast<void*>((at + kHugePage - 1) / kHugePage * kHugePage);
    if (bytes >= kHugePage) ::madvise(data_, mappedSize_ - kHugePage, MADV_HUGEPAGE);
}

PageBlock::~PageBlock() { ::munmap(mapped_, mappedSize_); }

#else

PageBlock::PageBlock(std::size_t bytes) : size_(bytes) {
    data_ = ::operator new(bytes == 0 ? 1 : bytes);
    mapped_ = data_;
}

PageBlock::~PageBlock() { ::operator delete(mapped_); }

#endif

}  // namespace ravelo
