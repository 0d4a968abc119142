// imaging/RasterAllocator.h — the allocator of Raster's pixel bytes.
//
// Two things make a full-size photo cheaper to decode into:
// - Elements are default-initialised, so sizing a buffer the decoder is
//   about to overwrite does not first write 70 MB of zeros.
// - On Linux, buffers of several megabytes are aligned to 2 MB and marked
//   for transparent huge pages, so first touching them costs a few dozen
//   page faults instead of tens of thousands.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace imaging::detail {

void* allocateRasterBytes(std::size_t bytes);
void freeRasterBytes(void* p) noexcept;

template<typename T>
struct RasterAllocator {
    using value_type = T;

    RasterAllocator() noexcept = default;
    template<typename U>
    RasterAllocator(const RasterAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateRasterBytes(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { freeRasterBytes(p); }

    template<typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template<typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template<typename U>
    bool operator==(const RasterAllocator<U>&) const noexcept { return true; }
};

} // namespace imaging::detail
