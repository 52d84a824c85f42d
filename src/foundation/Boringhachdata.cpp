/*
 * Provides the word tables of the hatch set, the merging of two sets, and a digit-prefix tree that
 * finds the nearest entry for a nine-digit code. The word functions index their tables by
 * enumeration value, so the order of words and of enumerators must stay in step. Merge works on
 * copies and takes them over only when all categories succeed. Tree nodes point into a category
 * list, so Build has to run again after a merge or any other change to that list before Find is
 * used.
 */
#include "foundation/Boringhachdata.h"

#include <QStringList>
#include <iterator>

namespace {

// Does not check the index, so callers must stay within 0 to 7. The table is zero-based while the
// kinds start at 1, hence the shift by one on both ways through it.
const QString& commandWord(int index)
{
    static const QString words[] = {
        QStringLiteral("move"),      QStringLiteral("line"),  QStringLiteral("circle"),
        QStringLiteral("triangle"),  QStringLiteral("rectangle"), QStringLiteral("vline"),
        QStringLiteral("hline"),     QStringLiteral("sline"),
    };
    return words[index];
}

const QString& codeTypeWordAt(int index)
{
    static const QString words[] = {QStringLiteral("rock"), QStringLiteral("form"),
                                    QStringLiteral("mrock"), QStringLiteral("mform")};
    return words[index];
}

const QString& arrangeWordAt(int index)
{
    static const QString words[] = {QStringLiteral("none"),   QStringLiteral("muddy"),
                                    QStringLiteral("silty"),  QStringLiteral("sandy"),
                                    QStringLiteral("gravely"), QStringLiteral("tuffecious")};
    return words[index];
}

// Indexed by tree level: the entry is the place value of the last digit kept at that level, so
// level 3 has 1000000 and keeps the first three of nine digits.
constexpr uint32_t kDivisors[10] = {1000000000u, 100000000u, 10000000u, 1000000u, 100000u,
                                    10000u,      1000u,      100u,      10u,      1u};

constexpr int32_t kWasteCode = 534000000;
constexpr int32_t kFillCode1 = 599200001;
constexpr int32_t kFillCode2 = 599200002;
constexpr int32_t kTopsoilCode = 599200003;

}  // namespace

QString HachCommandWord(int32_t kind)
{
    if (kind < hckMove || kind > hckSLine)
        return {};
    return commandWord(kind - 1);
}

int32_t HachCommandKindOf(const QString& word)
{
    for (int i = 0; i < 8; ++i) {
        if (word == commandWord(i))
            return i + 1;
    }
    return hckNone;
}

QString HachCodeTypeWord(int32_t codeType)
{
    if (codeType < hctRock || codeType > hctMForm)
        return {};
    return codeTypeWordAt(codeType - 1);
}

int32_t HachCodeTypeOf(const QString& word)
{
    for (int i = 0; i < 4; ++i) {
        if (word == codeTypeWordAt(i))
            return i + 1;
    }
    return 0;
}

// The table has "none" in slot 0, so the value is the index itself, without the shift used for
// kinds and code types.
QString HachArrangeWord(int32_t arrange)
{
    if (arrange < haMuddy || arrange > haTuffecious)
        return arrangeWordAt(0);
    return arrangeWordAt(arrange);
}

int32_t HachArrangeOf(const QString& word)
{
    // Starts at 1 because "none" needs no match: it ends in the same result as an unknown word.
    for (int i = 1; i <= 5; ++i) {
        if (word == arrangeWordAt(i))
            return i;
    }
    return haNone;
}

THachPatternCommand::THachPatternCommand(int32_t kindValue) : name(HachCommandWord(kindValue)), kind(kindValue)
{
}

THachPatternCommand::THachPatternCommand(const QString& word) : name(word), kind(HachCommandKindOf(word))
{
}

int32_t THachEntry::GetSpecialKind() const
{
    // Tested before the code type because this code is special under each of them. The codes below
    // count only for the form type: 599200001 as rock gives hskNone.
    if (code == kWasteCode)
        return hskWaste;
    if (codeType != hctForm)
        return hskNone;
    if (code == kFillCode1 || code == kFillCode2)
        return hskFill;
    if (code == kTopsoilCode)
        return hskTopsoil;
    return hskNone;
}

THachEntries* TBoringHachData::GetCategory(int32_t codeType)
{
    switch (codeType) {
    case hctRock:
        return &rock;
    case hctForm:
        return &form;
    case hctMRock:
        return &mrock;
    case hctMForm:
        return &mform;
    default:
        return nullptr;
    }
}

const THachEntries* TBoringHachData::GetCategory(int32_t codeType) const
{
    // The cast only lets both versions share one switch; the non-const version changes nothing
    // itself.
    return const_cast<TBoringHachData*>(this)->GetCategory(codeType);
}

bool TBoringHachData::Merge(const TBoringHachData& other, bool overwrite, bool replaceNames)
{
    // The work is done on copies so that a failure in a later category cannot leave the earlier
    // ones already merged.
    THachEntries workRock = rock;
    THachEntries workForm = form;
    THachEntries workMRock = mrock;
    THachEntries workMForm = mform;
    if (!MergeCategory(workRock, other.rock, overwrite, replaceNames)
        || !MergeCategory(workForm, other.form, overwrite, replaceNames)
        || !MergeCategory(workMRock, other.mrock, overwrite, replaceNames)
        || !MergeCategory(workMForm, other.mform, overwrite, replaceNames))
        return false;
    rock = std::move(workRock);
    form = std::move(workForm);
    mrock = std::move(workMRock);
    mform = std::move(workMForm);
    return true;
}

bool TBoringHachData::MergeCategory(THachEntries& working, const THachEntries& other, bool overwrite,
                                    bool replaceNames)
{
    try {
        for (const THachEntry& entry : other) {
            THachEntry* found = nullptr;
            // The search covers entries appended earlier in this same call. If other holds a new
            // code twice, the first is appended and the second then updates it, or is skipped when
            // overwrite is false.
            for (THachEntry& candidate : working) {
                if (candidate.code == entry.code) {
                    found = &candidate;
                    break;
                }
            }
            if (!found) {
                working.push_back(entry);
                continue;
            }
            if (!overwrite)
                continue;
            // Saved first, because the assignment below replaces the whole entry, name included.
            const QString keptName = found->name;
            *found = entry;
            if (!replaceNames)
                found->name = keptName;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace quarn {

TBoringHachTree::TBoringHachTree(int32_t levelValue, uint32_t codeValue, const THachEntry* entryValue)
    : level(levelValue), code(codeValue), entry(entryValue)
{
}

TBoringHachTree::~TBoringHachTree() = default;

// Trailing zeros decide the level: 534000000 is first divided evenly by 1000000, giving 3, and
// 599200001 only by 1, giving 9. Zero gives 0, the root's level.
int32_t TBoringHachTree::LevelOf(uint32_t value)
{
    for (int32_t i = 0; i < 10; ++i) {
        if (value % kDivisors[i] == 0)
            return i;
    }
    return 9;
}

// The level is clamped to keep the table index valid. Integer division drops the lower digits:
// 599200001 at level 4 becomes 599200000.
uint32_t TBoringHachTree::PrefixOf(uint32_t value, int32_t levelValue)
{
    if (levelValue < 0)
        levelValue = 0;
    if (levelValue > 9)
        levelValue = 9;
    return value / kDivisors[levelValue] * kDivisors[levelValue];
}

void TBoringHachTree::Build(TBoringHachTree& root, const THachEntries& list)
{
    root.level = 0;
    root.code = 0;
    root.entry = nullptr;
    root.parent = nullptr;
    root.children.clear();
    for (const THachEntry& e : list) {
        if (e.code == 0)
            continue;
        // A multiple of 10^9 would have level 0 and never find a place, and
        // a negative code reads as a huge unsigned one: neither is a
        // nine-digit code, so neither enters the tree.
        if (e.code < 1 || e.code > 999999999)
            continue;
        const uint32_t c = uint32_t(e.code);
        // The node keeps the address of the list's own element, which is why the loop must run
        // over references and not copies.
        Insert(root, std::make_shared<TBoringHachTree>(LevelOf(c), c, &e));
    }
}

void TBoringHachTree::Insert(TBoringHachTree& node, std::shared_ptr<TBoringHachTree> newNode)
{
    if (!newNode || newNode->level <= node.level || newNode->level > 9)
        return;
    // The new node belongs directly under this one. It goes before the first larger code, which
    // keeps the children ascending, and the method returns at once because inserting invalidates
    // the iterator.
    if (newNode->level == node.level + 1) {
        newNode->parent = &node;
        for (auto it = node.children.begin(); it != node.children.end(); ++it) {
            if ((*it)->code > newNode->code) {
                node.children.insert(it, std::move(newNode));
                return;
            }
            if ((*it)->code == newNode->code) {
                // The first entry placed for a code keeps the node.
                if (!(*it)->entry)
                    (*it)->entry = newNode->entry;
                return;
            }
        }
        node.children.push_back(std::move(newNode));
        return;
    }
    // One level is added per call until the new node's own level is next. Zero digits repeat the
    // code: 599200001 gets groups 500000000, 590000000 and 599000000, then 599200000 at each of
    // levels 4 to 8. An entry for 599200000 itself goes to level 4, the shallowest of these.
    const int32_t groupLevel = node.level + 1;
    const uint32_t prefix = PrefixOf(newNode->code, groupLevel);
    for (auto it = node.children.begin(); it != node.children.end(); ++it) {
        if ((*it)->code > prefix) {
            auto group = std::make_shared<TBoringHachTree>(groupLevel, prefix, nullptr);
            group->parent = &node;
            Insert(*group, std::move(newNode));
            node.children.insert(it, std::move(group));
            return;
        }
        if ((*it)->code == prefix) {
            Insert(**it, std::move(newNode));
            return;
        }
    }
    // No child has this prefix or a larger one, so appending the group keeps the order.
    auto group = std::make_shared<TBoringHachTree>(groupLevel, prefix, nullptr);
    group->parent = &node;
    Insert(*group, std::move(newNode));
    node.children.push_back(std::move(group));
}

TBoringHachTree* TBoringHachTree::Find(TBoringHachTree& node, uint32_t value)
{
    // Code 0 is the root, but also the level 1 group over codes below 100000000, whose first digit
    // is zero. Such a node is never a result; the search just passes through it.
    if (node.code == 0) {
        for (const auto& child : node.children) {
            if (TBoringHachTree* found = Find(*child, value))
                return found;
        }
        return nullptr;
    }
    if (node.code == value)
        return &node;
    // Skips a whole branch when the leading digits differ.
    if (PrefixOf(value, node.level) != node.code)
        return nullptr;
    for (const auto& child : node.children) {
        if (TBoringHachTree* found = Find(*child, value))
            return found;
    }
    // Reached only when no child had an answer, so the deepest entry wins. With entries for
    // 599200000 and 599200001, a search for 599200005 finds no match at level 9, passes back
    // through the empty groups and returns the level 4 node of 599200000.
    return node.entry ? &node : nullptr;
}

}  // namespace quarn
