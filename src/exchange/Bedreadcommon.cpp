#include "exchange/Bedreadcommon.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedsections.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace quarn {

namespace {

struct TJoinedName {
    QString group; // held, so that its characters stay where they are
    const char16_t* suffix;
    qsizetype suffixLength;
    QString joined;
    // The joined text without a share of its buffer: the entry is kept for
    // the thread's life, and copies of this one (a reader's current name,
    // a section's local names) then cost no count up and down.
    QString raw;
};

struct TJoinedNames {
    static constexpr size_t kSlots = 1024;
    // Room for the recent entry of every name the readers join, most of
    // them without a neighbour at the same place.
    static constexpr int kRecentBits = 11;
    static constexpr size_t kRecent = size_t(1) << kRecentBits;
    std::vector<std::unique_ptr<TJoinedName>> slots = std::vector<std::unique_ptr<TJoinedName>>(kSlots);
    // Beyond the table's room (never with the readers' names) the entries
    // are kept in a plain list.
    std::deque<TJoinedName> overflow;
    size_t used = 0;
    // The entry last handed out for each suffix: a reader asks for the same
    // names record after record, with the same group.
    const TJoinedName* recent[kRecent] = {};

    const TJoinedName& find(const QString& group, QStringView suffix);
};

const TJoinedName& TJoinedNames::find(const QString& group, QStringView suffix)
{
    // An open table, looked up without a copy of group: the suffix's address
    // and the group's length and last character place an entry.
    size_t hash = (reinterpret_cast<uintptr_t>(suffix.utf16()) >> 1) * 0x9E3779B97F4A7C15ULL;
    hash ^= static_cast<size_t>(group.size()) * 0x100000001B3ULL;
    if (!group.isEmpty())
        hash ^= static_cast<size_t>(group.back().unicode()) << 17;
    hash ^= hash >> 29;
    auto matches = [&](const TJoinedName& entry) {
        return entry.suffix == suffix.utf16() && entry.suffixLength == suffix.size() &&
               XmlNamesEqual(entry.group, group);
    };
    for (size_t probe = 0, i = hash & (kSlots - 1); probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
        std::unique_ptr<TJoinedName>& slot = slots[i];
        if (!slot) {
            if (used * 2 >= kSlots)
                break;
            ++used;
            slot = std::make_unique<TJoinedName>(TJoinedName{group, suffix.utf16(), suffix.size(), group + suffix, {}});
            slot->raw = QString::fromRawData(slot->joined.constData(), slot->joined.size());
            return *slot;
        }
        if (matches(*slot))
            return *slot;
    }
    for (const TJoinedName& entry : overflow) {
        if (matches(entry))
            return entry;
    }
    overflow.push_back(TJoinedName{group, suffix.utf16(), suffix.size(), group + suffix, {}});
    overflow.back().raw = QString::fromRawData(overflow.back().joined.constData(), overflow.back().joined.size());
    return overflow.back();
}

} // namespace

const QString& JoinedName(const QString& group, QStringView suffix)
{
    thread_local TJoinedNames names;
    // The place of the recent entry by both addresses: one reader joins a
    // dozen suffixes to its group, and its literals lie side by side.
    const uintptr_t place = ((reinterpret_cast<uintptr_t>(suffix.utf16()) >> 1) ^
                             (reinterpret_cast<uintptr_t>(group.constData()) >> 3)) *
                            0x9E3779B97F4A7C15ULL;
    const TJoinedName*& recent = names.recent[place >> (64 - TJoinedNames::kRecentBits)];
    // The entry holds its group's buffer, so a group at that very buffer is
    // that text.
    if (recent && recent->suffix == suffix.utf16() && recent->suffixLength == suffix.size() &&
        recent->group.constData() == group.constData() && recent->group.size() == group.size())
        return recent->raw;
    recent = &names.find(group, suffix);
    return recent->raw;
}

TDepthPositions::TDepthPositions(size_t most)
{
    size_t room = 16;
    while (room < most * 2)
        room *= 2;
    raws_.assign(room, 0);
    positions_.assign(room, -1);
}

size_t TDepthPositions::slot(int32_t raw) const
{
    const uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(raw)) * 0x9E3779B97F4A7C15ULL;
    const size_t mask = raws_.size() - 1;
    size_t i = static_cast<size_t>(h >> 32) & mask;
    while (positions_[i] >= 0 && raws_[i] != raw)
        i = (i + 1) & mask;
    return i;
}

int TDepthPositions::Find(int32_t raw) const
{
    return positions_[slot(raw)];
}

void TDepthPositions::Add(int32_t raw, int position)
{
    const size_t i = slot(raw);
    if (positions_[i] >= 0)
        return;
    raws_[i] = raw;
    positions_[i] = position;
}

void ReportUndefinedElement(const QString& name)
{
    AddErrorMessage(u"このバージョンにおいて" + name + u"は定義されていません");
}

void ReportRequiredElement(const QString& name)
{
    AddErrorMessage(name + u"は必須です");
}

int32_t CodeFromList(int32_t code, std::initializer_list<int32_t> listed)
{
    if (code == NoValueInt)
        return -1;
    return std::find(listed.begin(), listed.end(), code) != listed.end() ? code : -1;
}

void ReadDepthAndValue(TXmlElementReader& reader, const QString& depthName, const QString& valueName,
                       TDepthValueChildren& out)
{
    while (!(out.depthFound && out.valueFound)) {
        const TXmlNode* child = reader.NextChild();
        if (!child)
            break;
        if (!out.depthFound && XmlNamesEqual(child->name, depthName)) {
            out.depthFound = true;
            out.depth = reader.GetDepth();
        } else if (!out.valueFound && XmlNamesEqual(child->name, valueName)) {
            out.valueFound = true;
            out.value = GetIntValue(reader);
        }
    }
}

bool RequireDepthRange(TSectionFrame& frame, TXmlElementReader& reader, const QString& group,
                       TBasicRangeDepthDataObject& record)
{
    if (!frame.Require(reader, JoinedName(group, u"_上端深度")))
        return false;
    record.TopDepth = reader.GetDepth();
    if (!frame.Require(reader, JoinedName(group, u"_下端深度")))
        return false;
    record.Depth = reader.GetDepth();
    return true;
}

} // namespace quarn
