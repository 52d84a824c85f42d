#pragma once
// The rock-form registry: a process-wide list of named rock forms beside the
// built-in rock-class table. The name analysis asks it for a name before its
// own rules, the hatch correction for the names of a code before its code
// tree; on "not found" each goes on with its own rules. The program never
// fills it, so every look-up answers not found; the Add members exist so that
// a filled registry's answers can be checked.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quarn {

class TRockFormData;
class TRockFormMatchList;

// A named form with child forms (shared).
class TBasicRockFormData {
public:
    TBasicRockFormData() = default;
    TBasicRockFormData(const TBasicRockFormData&) = default;
    TBasicRockFormData& operator=(const TBasicRockFormData&) = default;
    virtual ~TBasicRockFormData();

    // Takes a child form; the base does nothing.
    virtual void Adopt(const std::shared_ptr<TRockFormData>& child);
    // Adds the matching forms of this subtree to the list; the base does
    // nothing.
    virtual void Match(const QString& text, TRockFormMatchList& list) const;

    QString name;
    std::vector<std::shared_ptr<TRockFormData>> children;
};

// One rock form: a code type (kind, 1 to 4; -1 none) and a nine-digit code.
class TRockFormData : public TBasicRockFormData {
public:
    TRockFormData() = default;
    TRockFormData(const TRockFormData&) = default;
    TRockFormData& operator=(const TRockFormData&) = default;
    ~TRockFormData() override;

    // Appends the child and makes this form its parent.
    void Adopt(const std::shared_ptr<TRockFormData>& child) override;
    // With a non-zero code and one of its names anywhere in the text, adds
    // itself (not as first); then asks every child in order.
    void Match(const QString& text, TRockFormMatchList& list) const override;

    int GetNameCount() const { return int(names.size()); }
    QString GetName(int index) const { return names.value(index); }

    const TRockFormData* parent = nullptr;  // not owning
    QStringList names;
    QString text;
    int32_t code = 0;
    int32_t kind = -1;
};

// The forms that matched a text: the first one (or none) and all in order.
class TRockFormMatchList {
public:
    void Add(const TRockFormData* form, bool makeFirst);
    bool IsEmpty() const { return forms.empty(); }

    const TRockFormData* first = nullptr;  // not owning
    std::vector<const TRockFormData*> forms;
};

// A name entry: the name, its nine-digit code and code type (kind).
struct TRockFormEntry {
    QString name;
    int32_t code = 0;
    int32_t kind = 1;
    bool enabled = true;
};

class TRockFormDatas : public TBasicRockFormData {
public:
    // The registry of the process, made empty on the first call.
    static TRockFormDatas& GetInstance();

    // True when the name map has the name (exact, whole text); the stored
    // list is copied out when out is given.
    bool FindByName(const QString& name, TRockFormMatchList* out) const;
    // The first enabled entry whose name equals the text.
    bool FindEnabledName(const QString& name, TRockFormEntry& out) const;
    // The first enabled entry whose name ends the text (an entry longer than
    // the text is skipped). The first in list order wins, not the longest.
    bool FindEnabledSuffix(const QString& text, TRockFormEntry& out) const;
    // True when a form is kept for the code type and code; copied out when
    // out is given.
    bool FindByCode(int32_t codeType, int32_t code, TRockFormData* out) const;

    // True when no name, entry or code form is kept (the program's state).
    bool IsEmpty() const { return byName_.isEmpty() && byCode_.isEmpty() && entries_.empty(); }

    // Filling, for checking a filled registry's answers.
    void AddName(const QString& name, const TRockFormMatchList& list);
    void AddEntry(const TRockFormEntry& entry);
    void AddCodeForm(int32_t codeType, int32_t code, const std::shared_ptr<TRockFormData>& form);
    void Clear();

private:
    TRockFormDatas() = default;

    QHash<QString, TRockFormMatchList> byName_;
    QHash<std::pair<int32_t, int32_t>, std::shared_ptr<TRockFormData>> byCode_;
    std::vector<TRockFormEntry> entries_;
};

}  // namespace quarn
