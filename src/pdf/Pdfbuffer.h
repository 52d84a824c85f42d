#pragma once
// The growable byte buffer into which the PDF writer builds a file. Sizes,
// positions and capacities are unsigned 32-bit: a PDF written here never
// reaches 4 GiB, and a write that would take the position to 2^32 - 1 or
// beyond is refused. Writes after a Seek overwrite in place; the size only
// shrinks through Clear and SetSize.

#include <QByteArray>
#include <cstdint>

namespace quarn {

class TBuffer {
public:
    // Reserves exactly initialCapacity bytes; an allocation failure is thrown.
    explicit TBuffer(std::uint32_t initialCapacity = 1024);
    ~TBuffer();
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    // Copies count bytes to the position and advances it. Returns count, or 0
    // when count is 0 or the buffer cannot grow (then nothing changes).
    std::uint32_t Write(const void* bytes, std::uint32_t count);
    std::uint32_t Write(const QByteArray& text);
    // The text followed by CR LF in one write: text size + 2, or 0.
    std::uint32_t WriteLine(const QByteArray& text);
    // Writes all of other's bytes (up to its size) at the position; a failure
    // is not reported. Writers that must know use Write or MoveTo.
    TBuffer& Append(const TBuffer& other);
    // Writes all bytes into destination and clears this buffer; false (and
    // both unchanged) when destination took nothing, an empty source included.
    bool MoveTo(TBuffer& destination);
    // Bytes from 0 up to the position, ending at the first zero byte.
    QByteArray ToString() const;
    // Bytes from 0 up to the size.
    QByteArray Bytes() const;
    std::uint32_t Seek(std::uint32_t offset);
    std::uint32_t Position() const { return position_; }
    std::uint32_t Size() const { return size_; }
    std::uint32_t Capacity() const { return capacity_; }
    // Valid until the next write, SetSize or Clear; offset at most the size.
    char* Data(std::uint32_t offset = 0) { return data_ + offset; }
    const char* Data(std::uint32_t offset = 0) const { return data_ + offset; }
    // New bytes are zero; the position goes to the new size. An allocation
    // failure is thrown.
    void SetSize(std::uint32_t size);
    // Size and position 0; the capacity stays allocated.
    void Clear();
    static const char* LineEnd() { return "\r\n"; }

private:
    bool MakeRoom(std::uint32_t count);

    char* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t position_ = 0;
};

} // namespace quarn
