// A block of memory for one load's large buffers: fresh pages, given back to the system
// when the block goes. On Linux the pages are asked to be huge (2 MB) where the system
// grants that on request (transparent huge pages in "madvise" mode), so that filling the
// block takes a fault every 2 MB instead of every 4 KB; faults were a third of a load's
// time. Elsewhere an ordinary allocation.
#pragma once

#include <cstddef>

namespace ravelo {

class PageBlock {
public:
    explicit PageBlock(std::size_t bytes);  // throws std::bad_alloc; contents undefined
    ~PageBlock();
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;  // what to give back, and how much
    std::size_t mappedSize_ = 0;
};

}  // namespace ravelo
