// imaging/RasterAllocator.h — the allocator of Raster's pixel bytes.
//
// Elements are default-initialised: sizing a buffer that a decoder, a
// scaler or a turn is about to overwrite does not first write tens of
// megabytes of zeros. Raster::allocate still gives a black raster.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace imaging::detail {

template <typename T>
struct RasterAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = RasterAllocator<U>;
    };

    RasterAllocator() noexcept = default;
    template <typename U>
    RasterAllocator(const RasterAllocator<U>&) noexcept
    { }

    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace imaging::detail
