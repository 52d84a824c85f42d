/*
 * Keeps rock forms as a tree and a process-wide registry that finds them by name, by name ending
 * or by code. Searching the tree collects forms whose names occur inside a text, whereas the
 * registry answers from what was added to it before. Its lookups return false and leave the output
 * unwritten when nothing fits.
 */
#include "boringlog/Rockformdata.h"

namespace quarn {

TBasicRockFormData::~TBasicRockFormData() = default;

void TBasicRockFormData::Adopt(const std::shared_ptr<TRockFormData>&) {}

void TBasicRockFormData::Match(const QString&, TRockFormMatchList&) const {}

TRockFormData::~TRockFormData() = default;

void TRockFormData::Adopt(const std::shared_ptr<TRockFormData>& child)
{
    if (!child || child.get() == this)
        return;
    // The child is held by shared ownership, but its link back to the parent is a plain pointer
    // that does not keep the parent alive.
    child->parent = this;
    children.push_back(child);
}

void TRockFormData::Match(const QString& searched, TRockFormMatchList& list) const
{
    // A form with code 0 is not listed itself, yet its children are still searched. The break
    // lists a form once even if several of its names occur, and parents come before their
    // children.
    if (code != 0) {
        for (const QString& n : names) {
            if (searched.contains(n)) {
                list.Add(this, false);
                break;
            }
        }
    }
    for (const auto& child : children) {
        if (child)
            child->Match(searched, list);
    }
}

void TRockFormMatchList::Add(const TRockFormData* form, bool makeFirst)
{
    forms.push_back(form);
    if (makeFirst)
        first = form;
}

TRockFormDatas& TRockFormDatas::GetInstance()
{
    static TRockFormDatas registry;
    return registry;
}

bool TRockFormDatas::FindByName(const QString& name, TRockFormMatchList* out) const
{
    const auto it = byName_.constFind(name);
    if (it == byName_.constEnd())
        return false;
    if (out)
        *out = it.value();
    return true;
}

bool TRockFormDatas::FindEnabledName(const QString& name, TRockFormEntry& out) const
{
    for (const TRockFormEntry& e : entries_) {
        if (e.enabled && e.name == name) {
            out = e;
            return true;
        }
    }
    return false;
}

bool TRockFormDatas::FindEnabledSuffix(const QString& text, TRockFormEntry& out) const
{
    // The first fitting entry in the order of adding wins, not the longest: with 「岩」 added before
    // 「砂岩」, the text 「砂岩」 gives 「岩」.
    for (const TRockFormEntry& e : entries_) {
        if (e.enabled && e.name.size() <= text.size() && text.endsWith(e.name)) {
            out = e;
            return true;
        }
    }
    return false;
}

bool TRockFormDatas::FindByCode(int32_t codeType, int32_t code, TRockFormData* out) const
{
    const auto it = byCode_.constFind({codeType, code});
    // A code registered with a null form counts as not found.
    if (it == byCode_.constEnd() || !it.value())
        return false;
    if (out)
        *out = *it.value();
    return true;
}

void TRockFormDatas::AddName(const QString& name, const TRockFormMatchList& list)
{
    byName_.insert(name, list);
}

void TRockFormDatas::AddEntry(const TRockFormEntry& entry)
{
    entries_.push_back(entry);
}

void TRockFormDatas::AddCodeForm(int32_t codeType, int32_t code, const std::shared_ptr<TRockFormData>& form)
{
    byCode_.insert({codeType, code}, form);
}

void TRockFormDatas::Clear()
{
    byName_.clear();
    byCode_.clear();
    entries_.clear();
}

}  // namespace quarn
