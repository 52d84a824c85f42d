#include "boringlog/Hachcorrection.h"

#include "boringlog/Rockformdata.h"
#include "boringlog/Rocksoil.h"
#include "values/Numeric.h"

namespace {

const THachEntry* firstWithCode(const THachEntries& list, int32_t code)
{
    for (const THachEntry& e : list) {
        if (e.code == code)
            return &e;
    }
    return nullptr;
}

const THachEntry* firstWithName(const THachEntries& list, const QString& name)
{
    for (const THachEntry& e : list) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

}  // namespace

void THachCorrection::Setup(const THachCategories* hatchSet, const std::vector<int32_t>& typeOrder)
{
    hatch_set = hatchSet;
    type_order = typeOrder;
    // The trees point into the set's own lists, never into a copy.
    static const THachEntries none;
    for (int32_t type = 1; type <= 4; ++type) {
        const THachEntries* list = hatchSet ? hatchSet->GetCategory(type) : nullptr;
        quarn::TBoringHachTree::Build(trees[size_t(type - 1)], list ? *list : none);
    }
}

const THachEntry* THachCorrection::FindHatch(int32_t t, int32_t c, bool& detail)
{
    // A code without value is no code: it must not meet an entry whose code
    // was damaged into the same marker.
    if (c == 0 || quarn::IsNoValue(c))
        return nullptr;
    const THachEntries* category = hatch_set ? hatch_set->GetCategory(t) : nullptr;
    if (!category)
        return nullptr;

    detail = false;
    int32_t key = c;
    if (t == 1 && c >= 531000000 && c < 534000000) {
        key = c / 100 * 100;
        detail = c % 100 != 0 || (c >= 531111000 && c < 531240000);
    }
    if (const THachEntry* exact = firstWithCode(*category, key))
        return exact;

    int32_t corrected = c;
    if (t == 1) {
        // Gravel and sand codes beyond the listed gradings fall back to the
        // plain gravel and sand codes with the same last digits.
        if (c >= 531112000 && c <= 531112999)
            corrected = c - 1000;
        else if (c >= 531113000 && c <= 531199999)
            corrected = 531111000 + c % 1000;
        else if (c >= 531212000 && c <= 531212999)
            corrected = c - 1000;
        else if (c >= 531213000 && c <= 531299999)
            corrected = 531211000 + c % 1000;
    }
    quarn::TBoringHachTree& tree = trees[size_t(t - 1)];

    if (t == 1 && corrected >= 521110000 && corrected < 524000000) {
        // A 52x code takes the hatch of the 53x code with the same digits.
        if (quarn::TBoringHachTree* node = quarn::TBoringHachTree::Find(tree, uint32_t(corrected + 10000000))) {
            detail = true;
            return node->entry;
        }
    }

    quarn::TRockFormData form;
    if (quarn::TRockFormDatas::GetInstance().FindByCode(t, corrected, &form)) {
        for (const QString& name : form.names) {
            if (const THachEntry* named = firstWithName(*category, name))
                return named;
        }
    }

    quarn::TBoringHachTree* node = quarn::TBoringHachTree::Find(tree, uint32_t(corrected));
    if (!node)
        return nullptr;
    if (t == 1
        && ((corrected >= 521110000 && corrected < 521111300)
            || (corrected >= 531000000 && corrected < 534000000 && corrected % 100 != 0)))
        detail = true;
    return node->entry;
}

const THachEntry* THachCorrection::FindHatchForRockClass(const quarn::TRockClass& entry, int32_t& codeTypeUsed,
                                                         bool& detail)
{
    for (int32_t type : type_order) {
        if (const THachEntry* found = FindHatch(type, entry.GetCode(type), detail)) {
            codeTypeUsed = type;
            return found;
        }
    }
    return nullptr;
}
