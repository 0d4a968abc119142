/*
 * Hands out raw pixel storage: on Linux a request of 4 MiB or more is aligned to 2 MiB and advised
 * for huge pages, anything else comes from malloc; both kinds are released by std::free.
 */
#include "imaging/RasterAllocator.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace imaging::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeFrom = std::size_t(4) << 20;

} // namespace

void* allocateRasterBytes(std::size_t bytes)
{
    // A zero-byte request still gets a real, freeable block.
    if (bytes == 0)
        bytes = 1;
#ifdef __linux__
    if (bytes >= kHugeFrom) {
        void* p = nullptr;
        if (posix_memalign(&p, kHugePage, bytes) != 0)
            throw std::bad_alloc();
        // Only advice: without huge pages the buffer works the same.
        madvise(p, bytes, MADV_HUGEPAGE);
        return p;
    }
#endif
    void* p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeRasterBytes(void* p) noexcept
{
    std::free(p);
}

} // namespace imaging::detail
