/*
 * Turns a layer's free-text name into a TRockSoilPart and either stores it in the layer or uses it
 * to judge the codes the layer already has. TRockSoil::AnalyzeName normalises the name, then takes
 * a kept decomposition or has one made: the name is split, components are looked up with
 * GetRockSoilCode, and each code found goes to the slot of its type. A second code for a taken
 * slot opens one extra entry, and gaps are filled with the unidentified code. Results are kept per
 * thread and used only while the registry is empty.
 */
#include "boringlog/Rocknamedecompose.h"

#include "boringlog/Classificationcode.h"
#include "boringlog/Rockformdata.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/Rocksoilcode.h"
#include "boringlog/Rocksoilname.h"
#include "platform/Textutil.h"

#include <QHash>

namespace quarn {

namespace {

const QString kSeparator = QStringLiteral("・");

// Has a real value with status 0, so an entry holding it no longer counts as empty: a later
// AnalyzeName compares against it instead of replacing the part.
TSInt unidentifiedCode()
{
    return TSInt(UnidentifiedRockCode, 0);
}

}  // namespace

bool IsEmptyRockClass(const TRockClass& entry)
{
    return entry.Rock.IsNoValue() && entry.Form.IsNoValue() && entry.MRock.IsNoValue() && entry.MForm.IsNoValue();
}

void MarkRockClassCodes(TRockClass& entry, int32_t status)
{
    for (TSInt* code : {&entry.Rock, &entry.Form, &entry.MRock, &entry.MForm}) {
        // Empty codes are passed over, so a code never given keeps status 99.
        if (!code->IsNoValue())
            code->Status = status;
    }
}

void CompareRockClassCodes(TRockClass& entry, const TRockClass& other)
{
    // Empty codes get a status too: empty on both sides gives 0, empty on one side only gives 1.
    for (int32_t type = 1; type <= 4; ++type) {
        TSInt* code = RockClassCode(entry, type);
        code->Status = code->GetRawValue() != RockClassCode(other, type)->GetRawValue() ? 1 : 0;
    }
}

bool SplitRockSoilName(const QString& source, int32_t& kind, QStringList& components, int32_t& mainCount)
{
    if (source.isEmpty())
        return false;
    QString name = source;
    mainCount = -1;
    QString bracket;
    // Text behind the closing bracket is dropped; without a closing bracket, everything from the
    // opening one on is. A group with nothing in it counts as no group and leaves mainCount at -1.
    const qsizetype open = name.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = name.indexOf(u')', open + 1);
        if (close > open + 1)
            bracket = platform::trimControl(name.mid(open + 1, close - open - 1));
        name.truncate(open);
    }
    // A suffix is cut only when something remains in front of it, so a bare 「互層」 stays whole with
    // kind 1. 「混在岩」 is cut as well but does not change the kind.
    kind = 1;
    if (name.size() > 2 && name.endsWith(QStringLiteral("互層"))) {
        name.chop(2);
        kind = 2;
    } else if (name.size() > 3) {
        if (name.endsWith(QStringLiteral("混在層"))) {
            name.chop(3);
            kind = 3;
        } else if (name.endsWith(QStringLiteral("混在岩"))) {
            name.chop(3);
        }
    }
    // The dominant rock becomes a component of its own.
    if (kind != 1)
        name.replace(QStringLiteral("優勢"), kSeparator);
    if (!bracket.isEmpty()) {
        // The group's pieces are counted negatively, so adding the total after the split leaves
        // the components in front. 「泥岩(砂岩・礫岩)」 gives -2, then three components, so mainCount
        // becomes 1.
        mainCount = -int32_t(bracket.count(kSeparator) + 1);
        name += kSeparator + bracket;
    }
    components = name.split(kSeparator);
    if (!bracket.isEmpty())
        mainCount += int32_t(components.size());
    return true;
}

bool FillRockClassSlot(TRockClass& entry, int32_t codeType, const TSInt& value, bool& occupied, bool rockTypesOnly)
{
    if (rockTypesOnly && codeType != 1 && codeType != 3)
        return false;
    TSInt* code = RockClassCode(entry, codeType);
    if (!code)
        return false;
    // A taken slot still returns true; only occupied tells the caller that the value was not
    // stored. On false, occupied is left as it was.
    occupied = !code->IsNoValue();
    if (!occupied)
        *code = value;
    return true;
}

bool CompleteFaciesOnlyEntry(TRockSoilPart& part, const QStringList& components, int32_t firstIndex,
                             TRockNameTokens& report)
{
    if (part.Classes.size() != 1)
        return false;
    const TRockClass& only = part.Classes.front();
    // Needs a form code and no rock code of either type. All these checks come before the first
    // change, so after false the caller can go on with an untouched part and report.
    if (!only.Rock.IsNoValue() || !only.MRock.IsNoValue() || (only.Form.IsNoValue() && only.MForm.IsNoValue()))
        return false;
    size_t current = 0;
    bool extraMade = false;
    for (qsizetype j = std::max<qsizetype>(firstIndex, 0); j < components.size(); ++j) {
        TSInt value;
        QString matched;
        const int32_t k = GetRockSoilCode(components[j], value, matched);
        bool occupied = false;
        if (!FillRockClassSlot(part.Classes[current], k, value, occupied, true)) {
            report.push_back({components[j], matched, -1, -1});
            continue;
        }
        // The piece went into a free slot. With three pieces of type 1, the first lands here, the
        // second opens an entry with the same form codes, and the third is reported with all that
        // follow it.
        if (!occupied)
            continue;
        if (extraMade) {
            for (qsizetype m = j; m < components.size(); ++m)
                report.push_back({components[m], components[m], -1, -1});
            break;
        }
        // A second rock under the same facies.
        TRockClass next;
        next.Form = part.Classes.front().Form;
        next.MForm = part.Classes.front().MForm;
        *RockClassCode(next, k) = value;
        // Growing the list can move its entries, so the reference taken at the top must not be
        // used from here on; the loop reaches entries by index.
        part.AddRockClass(next);
        current = part.Classes.size() - 1;
        extraMade = true;
    }
    return true;
}

namespace {

bool decomposeName(const QString& name, TRockSoilPart& part, TRockNameTokens& report)
{
    int32_t kind = 1;
    QStringList components;
    int32_t mainCount = -1;
    if (!SplitRockSoilName(name, kind, components, mainCount))
        return false;
    report.clear();
    // The pieces of a bracket group wait until after the loop. A mainCount of -1 means no group,
    // so all components are taken.
    const qsizetype n = mainCount >= 0 ? std::min<qsizetype>(mainCount, components.size()) : components.size();
    part.Reset();
    part.Kind = kind;
    size_t current = 0;
    int32_t extra = 0;
    bool unrecognised = false;

    for (qsizetype j = 0; j < n; ++j) {
        const QString& component = components[j];
        TSInt value;
        QString matched;
        int32_t k = GetRockSoilCode(component, value, matched);
        bool occupied = false;
        if (part.Kind != 1 && j == 1 && n == 2) {
            // The second of exactly two interbedded or mixed components has
            // an entry of its own.
            ++extra;
            part.AddEmptyRockClass();
            current = part.Classes.size() - 1;
            // The new entry is kept even when the component has no usable type, so the part still
            // has two entries.
            if (!FillRockClassSlot(part.Classes[current], k, value, occupied, false))
                k = -1;
        } else if (!FillRockClassSlot(part.Classes[current], k, value, occupied, false)) {
            unrecognised = true;
            report.push_back({component, matched, -1, -1});
            continue;
        }
        if (occupied) {
            // The one extra entry is already used up. Of three components with type 1 in a kind 1
            // name, the first gets entry 0, the second entry 1, and the third ends the loop here.
            if (extra > 0) {
                for (qsizetype m = j; m < n; ++m)
                    report.push_back({components[m], components[m], -1, -1});
                unrecognised = true;
                break;
            }
            ++extra;
            part.AddEmptyRockClass();
            current = part.Classes.size() - 1;
            FillRockClassSlot(part.Classes[current], k, value, occupied, false);
        }
        report.push_back({component, matched, k, extra});
    }

    if (mainCount > 0 && mainCount < components.size()) {
        bool completed = false;
        if (components.size() - mainCount > 1)
            completed = CompleteFaciesOnlyEntry(part, components, mainCount, report);
        if (!completed) {
            // Only the first piece of the group counts.
            const QString& piece = components[mainCount];
            TSInt value;
            QString matched;
            const int32_t k = GetRockSoilCode(piece, value, matched);
            bool occupied = false;
            // occupied is not looked at: if the entry already has a code of this type, that code
            // stays and the piece adds nothing.
            if (!FillRockClassSlot(part.Classes[std::min(current, part.Classes.size() - 1)], k, value, occupied,
                                   false)) {
                unrecognised = true;
                report.push_back({piece, matched, -1, -1});
            }
        }
    }

    if (part.Kind == 1) {
        // Two entries without a suffix in the name still make a mixed part.
        if (part.Classes.size() > 1)
            part.Kind = 3;
        if (IsEmptyRockClass(part.Classes.front()))
            part.Classes.front().Rock = unidentifiedCode();
    }

    // Kind 3 set just above implies two entries, so only names whose suffix promised two rocks but
    // which gave a single entry come in here.
    if ((part.Kind == 2 || part.Kind == 3) && part.Classes.size() == 1 && !report.empty()) {
        // A reference into report, so nothing may be added to or removed from report while it is
        // in use.
        const TRockNameToken& first = report.front();
        if (first.matched_text.size() < first.source_name.size()) {
            // Only the tail was found by shortening: the head is the first
            // component of the two (「砂岩」 of 「砂岩泥岩互層」).
            const QString head = first.source_name.left(first.source_name.size() - first.matched_text.size());
            TSInt value;
            QString matched;
            const int32_t k = GetRockSoilCode(head, value, matched);
            TRockClass fresh;
            bool occupied = false;
            if (FillRockClassSlot(fresh, k, value, occupied, false)) {
                // Copied first because SetRockClass clears the list. The head then goes in before
                // the tail, as in the name, and false keeps kind 2 or 3.
                const TRockClass former = part.Classes.front();
                part.SetRockClass(fresh, false);
                part.AddRockClass(former);
            }
        }
        if (part.Classes.size() == 1) {
            TRockClass unidentified;
            unidentified.Rock = unidentifiedCode();
            // The unidentified rock takes the place of the component that was not found: first
            // here, second otherwise. The remaining entry keeps its form codes and gets the
            // unidentified code only if it has no rock code.
            if (first.code_type == -1) {
                TRockClass copy = part.Classes.front();
                if (copy.Rock.IsNoValue() && copy.MRock.IsNoValue())
                    copy.Rock = unidentifiedCode();
                part.SetRockClass(unidentified, false);
                part.AddRockClass(copy);
            } else {
                part.AddRockClass(unidentified);
            }
        }
    }

    // The tokens of recognised components were needed for the head and order steps above, so the
    // report cannot be emptied earlier.
    if (!unrecognised)
        report.clear();
    return true;
}

// What a name decomposes into, kept per thread: the same few hundred layer
// names recur across the files of a delivery, and each decomposition runs
// the whole cascade of name rules. Only while the rock-form registry is
// empty (the program's state), since a filled one changes the answers.
struct TDecomposedName {
    TRockSoilPart part;
    TRockNameTokens report;
};

// At this size the whole table is dropped and filled afresh, which bounds it without tracking the
// age of entries.
constexpr qsizetype kMaxDecomposedNames = 4096;

QHash<QString, TDecomposedName>& decomposedNames()
{
    thread_local QHash<QString, TDecomposedName> names;
    return names;
}

}  // namespace

bool DecomposeRockSoilName(const QString& name, TRockSoilPart& part, TRockNameTokens& report)
{
    // Results kept earlier are bypassed here, not deleted; they serve again once the registry is
    // empty.
    if (!TRockFormDatas::GetInstance().IsEmpty())
        return decomposeName(name, part, report);
    QHash<QString, TDecomposedName>& names = decomposedNames();
    const auto found = names.constFind(name);
    if (found != names.constEnd()) {
        part = found->part;
        report = found->report;
        return true;
    }
    if (!decomposeName(name, part, report))
        return false;
    if (names.size() >= kMaxDecomposedNames)
        names.clear();
    names.insert(name, TDecomposedName{part, report});
    return true;
}

namespace {

// The decomposition kept for name, or null: valid until the next
// decomposition is kept. Only while the registry is empty, as above.
const TRockSoilPart* keptDecomposition(const QString& name)
{
    if (!TRockFormDatas::GetInstance().IsEmpty())
        return nullptr;
    const QHash<QString, TDecomposedName>& names = decomposedNames();
    const auto found = names.constFind(name);
    return found != names.constEnd() ? &found->part : nullptr;
}

// AnalyzeName's step once the name's part is known.
bool analyzeDecomposed(TRockSoil& layer, const TRockSoilPart& part)
{
    std::vector<TRockSoilPart>& rocks = layer.Rocks;
    // The first entry of the first part alone decides whether the layer has codes; if it is empty,
    // all parts are replaced.
    if (rocks.empty() || rocks.front().Classes.empty() || IsEmptyRockClass(rocks.front().Classes.front())) {
        layer.SetRock(part);
        return true;
    }
    TRockSoilPart& r = rocks.front();
    if (r.Kind == part.Kind) {
        CompareRockClassCodes(r.Classes[0], part.Classes[0]);
        if (part.Kind != 1 && r.Classes.size() > 1 && part.Classes.size() > 1)
            CompareRockClassCodes(r.Classes[1], part.Classes[1]);
        return false;
    }
    // With different kinds the entries do not correspond one to one, so every given code in the
    // first two becomes doubtful.
    MarkRockClassCodes(r.Classes[0], 1);
    if (r.Classes.size() > 1)
        MarkRockClassCodes(r.Classes[1], 1);
    return true;
}

}  // namespace

bool TRockSoil::AnalyzeName()
{
    if (Name.isEmpty())
        return true;
    // The normalised name is written back and is also the key of the kept results, so spellings
    // that normalise alike share one decomposition.
    QString normalised = Name;
    if (NormalizeRockSoilNameChars(normalised))
        Name = normalised;
    // Most names were decomposed before: the kept part is compared in place
    // instead of copied out with its report, which this call does not use.
    if (const TRockSoilPart* kept = keptDecomposition(Name))
        return analyzeDecomposed(*this, *kept);
    TRockSoilPart part;
    TRockNameTokens report;
    if (DecomposeRockSoilName(Name, part, report))
        return analyzeDecomposed(*this, part);
    // Reached only when normalising has left the name empty, the one case that fails to split.
    // GetRock(0) appends a part if the layer has none.
    TRockSoilPart& r = GetRock(0);
    for (size_t i = 0; i < r.Classes.size() && i < 2; ++i)
        MarkRockClassCodes(r.Classes[i], 1);
    return true;
}

}  // namespace quarn
