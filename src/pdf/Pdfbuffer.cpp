/*
 * Collects bytes in one heap block that grows as writes arrive, with a position that can be moved
 * back to overwrite. The position never passes the size, nor the size the capacity, and the
 * methods rely on this order. Each write first asks MakeRoom for its whole span, so it either
 * happens completely or leaves contents and position alone. SetSize allocates by itself and throws
 * on failure.
 */
#include "pdf/Pdfbuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace quarn {

namespace {
constexpr std::uint64_t kLimit = 0xFFFFFFFFu; // 2^32 - 1
constexpr std::uint32_t kMaxStep = 16u * 1024u * 1024u;
} // namespace

TBuffer::TBuffer(std::uint32_t initialCapacity)
{
    if (initialCapacity > 0) {
        data_ = static_cast<char*>(std::malloc(initialCapacity));
        if (!data_)
            throw std::bad_alloc();
        capacity_ = initialCapacity;
    }
}

TBuffer::~TBuffer()
{
    std::free(data_);
}

bool TBuffer::MakeRoom(std::uint32_t count)
{
    // The sum is taken in 64 bits; in 32 bits it could wrap round and pass the limit test.
    const std::uint64_t need = std::uint64_t(position_) + count;
    if (need >= kLimit)
        return false;
    if (need <= capacity_)
        return true;
    // Growth adds the old capacity, at most 16 MiB, to the need. With capacity 1024, position 1000
    // and 100 bytes to write, the need is 1100 and the new block 2124 bytes.
    const std::uint64_t step = capacity_ < kMaxStep ? capacity_ : kMaxStep;
    std::uint64_t grown = need + step;
    if (grown >= kLimit)
        grown = kLimit;
    // realloc reports exhaustion by null and leaves the old block alone.
    char* moved = static_cast<char*>(std::realloc(data_, static_cast<size_t>(grown)));
    if (!moved)
        return false;
    data_ = moved;
    capacity_ = static_cast<std::uint32_t>(grown);
    return true;
}

std::uint32_t TBuffer::Write(const void* bytes, std::uint32_t count)
{
    // The bytes must not lie in this buffer, since growing may move the block before they are
    // copied.
    if (count == 0 || !MakeRoom(count))
        return 0;
    std::memcpy(data_ + position_, bytes, count);
    position_ += count;
    if (position_ > size_)
        size_ = position_;
    return count;
}

std::uint32_t TBuffer::Write(const QByteArray& text)
{
    // Tested before the cast, which would cut a length of 2^32 + 5 down to 5.
    if (std::uint64_t(text.size()) >= kLimit)
        return 0;
    return Write(text.constData(), static_cast<std::uint32_t>(text.size()));
}

std::uint32_t TBuffer::WriteLine(const QByteArray& text)
{
    QByteArray line;
    line.reserve(text.size() + 2);
    line.append(text);
    line.append(LineEnd(), 2);
    return Write(line);
}

TBuffer& TBuffer::Append(const TBuffer& other)
{
    if (&other != this)
        Write(other.data_, other.size_);
    return *this;
}

bool TBuffer::MoveTo(TBuffer& destination)
{
    if (&destination == this)
        return false;
    // The source is cleared only after the destination has taken everything.
    if (destination.Write(data_, size_) == 0)
        return false;
    Clear();
    return true;
}

QByteArray TBuffer::ToString() const
{
    const void* zero = position_ ? std::memchr(data_, 0, position_) : nullptr;
    const std::uint32_t end = zero ? std::uint32_t(static_cast<const char*>(zero) - data_) : position_;
    return QByteArray(data_, qsizetype(end));
}

QByteArray TBuffer::Bytes() const
{
    return QByteArray(data_, qsizetype(size_));
}

std::uint32_t TBuffer::Seek(std::uint32_t offset)
{
    // Stopping at the size keeps later writes from leaving a gap of unset bytes.
    position_ = offset < size_ ? offset : size_;
    return position_;
}

void TBuffer::SetSize(std::uint32_t size)
{
    if (size > capacity_) {
        char* moved = static_cast<char*>(std::realloc(data_, size));
        if (!moved)
            throw std::bad_alloc();
        data_ = moved;
        capacity_ = size;
    }
    // Bytes left over from a larger earlier size are zeroed here too when the size grows again.
    if (size > size_)
        std::memset(data_ + size_, 0, size - size_);
    size_ = size;
    position_ = size;
}

void TBuffer::Clear()
{
    size_ = 0;
    position_ = 0;
}

} // namespace quarn
