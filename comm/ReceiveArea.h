#pragma once
// The driver's receive area: where a reply lies, header and records, until
// the next request. It spans the largest answer the driver takes, but only
// the part answers have written to occupies memory: the address space is
// reserved once and the system gives it pages as they are first used, so a
// network of ten thousand NEs gets room for its NE list while a small one
// pays for what it uses.

#include <cstddef>
#include <cstdint>

namespace ovram::comm {

class CReceiveArea {
public:
    CReceiveArea() = default;
    ~CReceiveArea() { Release(); }
    CReceiveArea(const CReceiveArea&) = delete;
    CReceiveArea& operator=(const CReceiveArea&) = delete;

    // Reserves `size` bytes, all zero; false when the system refuses.
    [[nodiscard]] bool Reserve(std::size_t size);
    void Release();
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace ovram::comm
