#include "comm/ReceiveArea.h"

#include <sys/mman.h>

namespace ovram::comm {

bool CReceiveArea::Reserve(std::size_t size)
{
    Release();
    // Anonymous pages read as zero and are backed only once written.
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    data_ = static_cast<std::uint8_t*>(p);
    size_ = size;
    return true;
}

void CReceiveArea::Release()
{
    if (data_ != nullptr)
        (void)::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace ovram::comm
