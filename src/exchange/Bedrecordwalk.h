#pragma once
// One walk over the children of a record, for the section readers: a record
// read by one lookup per child searches its children from the first one
// for every name, and most records are a handful of children read whole.

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace quarn {

// The names of the children a section reads, kept for the walks over all
// its records. Once a name is met in the tree, the tree's own string stands
// for it: the parser shares one buffer per name, so the later records
// compare by buffer instead of character by character.
template <size_t Slots> class TRecordChildNames {
public:
    static_assert(Slots > 0 && Slots <= 32);

    // every: a bit per slot whose children are all wanted, not only the
    // first one.
    explicit TRecordChildNames(const QString* const (&names)[Slots], uint32_t every = 0) : every_(every)
    {
        for (size_t s = 0; s < Slots; ++s)
            names_[s] = names[s];
    }

    // Walks the children of reader's element once from the first one. The
    // first child of each name (the one a lookup by name finds) is handed to
    // read(slot) while reader stands on it; a slot of every gets each child
    // of its name in document order. found[slot] says which were met; other
    // children are ignored. The walk ends at the last child, or once every
    // slot is found when no slot wants all.
    template <typename Read> void Walk(TXmlElementReader& reader, bool (&found)[Slots], Read&& read)
    {
        for (size_t s = 0; s < Slots; ++s)
            found[s] = false;
        size_t left = 0;
        for (size_t s = 0; s < Slots; ++s)
            left += (every_ >> s & 1u) ? 0 : 1;
        size_t expected = 0; // children mostly come in the order of the slots
        while (every_ != 0 || left > 0) {
            const TXmlNode* child = reader.NextChild();
            if (!child)
                return;
            size_t slot = Slots;
            if (expected < Slots && wanted(expected, found) && matches(expected, child->name)) {
                slot = expected;
            } else {
                for (size_t s = 0; s < Slots; ++s) {
                    if (wanted(s, found) && matches(s, child->name)) {
                        slot = s;
                        break;
                    }
                }
            }
            if (slot == Slots)
                continue;
            if (!found[slot] && !(every_ >> slot & 1u))
                --left;
            found[slot] = true;
            expected = slot + 1;
            read(slot);
        }
    }

private:
    bool wanted(size_t s, const bool (&found)[Slots]) const { return !found[s] || (every_ >> s & 1u); }
    bool matches(size_t s, const QString& name)
    {
        if (!XmlNamesEqual(name, *names_[s]))
            return false;
        names_[s] = &name; // the tree outlives the section's walk
        return true;
    }

    const QString* names_[Slots];
    uint32_t every_;
};

// The first of the slots below required that was not found, or -1: readers
// ask for their required children in slot order.
template <size_t Slots> int FirstMissing(const bool (&found)[Slots], size_t required = Slots)
{
    for (size_t s = 0; s < required && s < Slots; ++s) {
        if (!found[s])
            return static_cast<int>(s);
    }
    return -1;
}

} // namespace quarn
