#pragma once
// A map from ids or addresses to one small value, held in one flat array
// with linear probing. A node-based map costs an allocation and a cache miss
// per key, which is most of a look-up once the map outgrows the cache; the
// registries look an id up for every row of every walk.
//
// The value Value{} (a null pointer, 0) marks a free slot: a key holds any
// other value, and a caller that would store Value{} erases the key instead.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quarn {

namespace flat_index {

// Ids issued one after another share a cache line four at a time, so a walk
// in id order still reads memory in lines; the groups of four are scattered
// over the whole table. Ids laid down in order (id i in slot i) would fill
// one unbroken run once the ids in use span more than the table (ids are
// released and issued anew above the highest): a key whose home fell inside
// that run was then found only after probing to its end, a look-up as slow
// as a walk of the table.
inline size_t HomeHash(int32_t id)
{
    const auto u = static_cast<uint32_t>(id);
    uint64_t group = (u >> 2) * 0x9E3779B97F4A7C15ull;
    group ^= group >> 29;
    return static_cast<size_t>((group << 2) | (u & 3u));
}

// Objects made one after another lie close together, and are often looked
// up in that order: within each 64 KiB of addresses the slots follow the
// addresses (16-byte steps), so such a walk stays in a few cache lines; each
// 64 KiB block starts at a scattered slot (multiplied), so that objects at
// the same place of different blocks, or spaced by a power of two, do not
// pile up on one slot.
inline size_t HomeHash(const void* address)
{
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
    const uint64_t blockStart = ((a >> 16) * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<size_t>((a >> 4) + blockStart);
}

// A key that is itself a hash (of a name, say): its bits are spread
// already; the high half is folded in for tables of any size.
inline size_t HomeHash(uint64_t hashed)
{
    return static_cast<size_t>(hashed ^ (hashed >> 32));
}

} // namespace flat_index

template <typename Key, typename Value> class TFlatIndex {
public:
    // Value{} when the key is not held.
    Value Find(Key key) const
    {
        if (used_ == 0)
            return Value{};
        const size_t mask = slots_.size() - 1;
        for (size_t i = Home(key);; i = (i + 1) & mask) {
            const TSlot& slot = slots_[i];
            if (slot.value == Value{})
                return Value{};
            if (slot.key == key)
                return slot.value;
        }
    }

    // The slots a look-up of key reads, the last included: the work of a
    // look-up, which stays small however the keys are spread.
    size_t ProbeCount(Key key) const
    {
        if (slots_.empty())
            return 0;
        const size_t mask = slots_.size() - 1;
        size_t probes = 1;
        for (size_t i = Home(key);; i = (i + 1) & mask, ++probes) {
            const TSlot& slot = slots_[i];
            if (slot.value == Value{} || slot.key == key)
                return probes;
        }
    }

    // Asks for the home slot of key ahead of a look-up or an insertion.
    void Prefetch(Key key) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[Home(key)]);
    }

    // The value of key; for a new key a Value{} to be set at once. Valid
    // until the next call that may add a key.
    Value& ValueOf(Key key)
    {
        // At most three quarters full, so that probes stay short.
        if ((used_ + 1) * 4 > slots_.size() * 3)
            Grow(std::max<size_t>(16, slots_.size() * 2));
        const size_t mask = slots_.size() - 1;
        for (size_t i = Home(key);; i = (i + 1) & mask) {
            TSlot& slot = slots_[i];
            if (slot.value == Value{}) {
                slot.key = key;
                ++used_;
                return slot.value;
            }
            if (slot.key == key)
                return slot.value;
        }
    }

    void Erase(Key key)
    {
        if (used_ == 0)
            return;
        const size_t mask = slots_.size() - 1;
        size_t hole = Home(key);
        for (;; hole = (hole + 1) & mask) {
            if (slots_[hole].value == Value{})
                return;
            if (slots_[hole].key == key)
                break;
        }
        // Later keys of the run move back into the hole when their home lies
        // at or before it, so that a probe never stops short of them (no
        // tombstones).
        for (size_t next = (hole + 1) & mask; slots_[next].value != Value{}; next = (next + 1) & mask) {
            const size_t home = Home(slots_[next].key);
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = TSlot{};
        --used_;
    }

    void Clear()
    {
        slots_.clear();
        slots_.shrink_to_fit();
        used_ = 0;
    }

    void Reserve(size_t count)
    {
        size_t capacity = 16;
        while (capacity * 3 < count * 4)
            capacity *= 2;
        if (capacity > slots_.size())
            Grow(capacity);
    }

    size_t Size() const { return used_; }

    template <typename Visit> void ForEach(Visit visit) const
    {
        for (const TSlot& slot : slots_) {
            if (slot.value != Value{})
                visit(slot.key, slot.value);
        }
    }

private:
    struct TSlot {
        Key key{};
        Value value{};
    };

    size_t Home(Key key) const { return flat_index::HomeHash(key) & (slots_.size() - 1); }

    void Grow(size_t capacity)
    {
        std::vector<TSlot> old(capacity);
        old.swap(slots_);
        const size_t mask = capacity - 1;
        for (const TSlot& slot : old) {
            if (slot.value == Value{})
                continue;
            size_t i = Home(slot.key);
            while (slots_[i].value != Value{})
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<TSlot> slots_; // empty, or a power of two in size
    size_t used_ = 0;
};

// A map from ids to one small value in the same terms as TFlatIndex (Value{}
// marks an absent id). Ids are issued one above another, so those from 0 up
// to a few times the count of ids held sit in a plain array at their own
// place: ids made one after another share cache lines, and a look-up of a
// recent id finds its line still in the cache (in a hashed table each group
// of ids sat on a line of its own, all over a table larger than the cache).
// Any other id (negative, or far above the rest, as a hostile file may give)
// goes to a TFlatIndex.
template <typename Value> class TIdIndex {
public:
    Value Find(int32_t key) const
    {
        if (InDense(key))
            return dense_[static_cast<size_t>(key)];
        return sparse_.Find(key);
    }

    // The value of key; for a new key a Value{} to be set at once. Valid
    // until the next call that may add a key.
    Value& ValueOf(int32_t key)
    {
        if (!InDense(key) && key >= 0 && static_cast<size_t>(key) < DenseLimit())
            GrowDense(static_cast<size_t>(key) + 1);
        if (InDense(key)) {
            Value& value = dense_[static_cast<size_t>(key)];
            if (value == Value{})
                ++denseUsed_;
            return value;
        }
        return sparse_.ValueOf(key);
    }

    void Erase(int32_t key)
    {
        if (!InDense(key)) {
            sparse_.Erase(key);
            return;
        }
        Value& value = dense_[static_cast<size_t>(key)];
        if (value != Value{}) {
            value = Value{};
            --denseUsed_;
        }
    }

    void Clear()
    {
        dense_.clear();
        dense_.shrink_to_fit();
        denseUsed_ = 0;
        sparse_.Clear();
    }

    // Room for count ids issued from 1 up.
    void Reserve(size_t count) { dense_.reserve(std::min(count + 1, DenseLimitFor(count))); }

    size_t Size() const { return denseUsed_ + sparse_.Size(); }

    // The array's ids in rising order, then the others.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (size_t i = 0; i < dense_.size(); ++i) {
            if (dense_[i] != Value{})
                visit(static_cast<int32_t>(i), dense_[i]);
        }
        sparse_.ForEach(visit);
    }

private:
    bool InDense(int32_t key) const { return key >= 0 && static_cast<size_t>(key) < dense_.size(); }

    // The array stays within a few times the ids held (and a floor), so
    // that a few far ids cannot make it large.
    static size_t DenseLimitFor(size_t held) { return 4 * held + 4096; }
    size_t DenseLimit() const { return DenseLimitFor(Size()); }

    void GrowDense(size_t atLeast)
    {
        const size_t old = dense_.size();
        const size_t size = std::max(atLeast, std::min(old * 2, DenseLimit()));
        dense_.resize(size, Value{});
        if (sparse_.Size() == 0)
            return;
        // Ids held aside that the array now covers move into it, so that
        // each id has one place.
        std::vector<std::pair<int32_t, Value>> moving;
        sparse_.ForEach([&](int32_t key, Value value) {
            if (key >= 0 && static_cast<size_t>(key) >= old && static_cast<size_t>(key) < size)
                moving.emplace_back(key, value);
        });
        for (const auto& [key, value] : moving) {
            sparse_.Erase(key);
            dense_[static_cast<size_t>(key)] = value;
            ++denseUsed_;
        }
    }

    std::vector<Value> dense_;
    size_t denseUsed_ = 0;
    TFlatIndex<int32_t, Value> sparse_;
};

} // namespace quarn
