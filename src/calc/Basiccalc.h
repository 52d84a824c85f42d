#pragma once
// A calculation sheet: the values of one calculation kind for the whole
// project, one data-set object per data set (in the data-set registry's
// order) and in each object one row per layer. The kinds derive their sheet,
// object and row classes from this framework and supply what is pure here.
//
// Stored as one element named by the kind's element name: "id", "tag"
// ("calc_root"), "calc_name", "name", "unit", "type" (the kind's name),
// "calc_objects" (one child per object), then the kind's own parameters.
//
// Announcements: a sheet tells the sheets that read it, and its window,
// through Announce (a broadcast of kind 2 with a text through the id
// registry) and TellWindow. Inside an announcement run of the registry that
// holds the sheet both only note, and the registry settles the run at its
// end (see Calcmanager.h): one broadcast per sheet, one message per window
// text. Whole recalculations announce the sheet's name when a value of its
// rows changed, and nothing when none did.
//
// What a kind does with the reports of its objects, the names it hears and
// a deletion, and where it stores its accuracy, it states in one table
// (TCalcReactions); the framework acts on it, so a kind's own file holds
// only what is that kind's alone.

#include "calc/Calckind.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "values/Numformat.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace calc {

class TBasicCalcObject;

// One row of a sheet's reactions to a report of a change (OnChange) by
// detail code: 2 a value of an object, 6 the data sets, 7 the sites, 8 the
// layers (the last three from the sheet's own walks, without a sender).
struct TCalcReaction {
    int detail;
    // Heard also when one of the sheet's objects sent the report; the other
    // rows are heard only without a sender.
    bool fromObjects;
    // The sheets that read this one hear the announced name.
    bool announce;
    // What the window hears; null: the announced name.
    const char16_t* window;
};

// Where "accuracy" stands in a sheet's element.
enum class ecAccuracyPlace { afterObjects, beforeObjects };

struct TCalcReactions {
    // A detail without a row: false without a sender, ignored from an
    // object.
    std::vector<TCalcReaction> details;
    // The names (broadcasts of kind 2) on which every object recalculates:
    // sheets it reads, and organized tests whose windows write their copy
    // back without telling the rows' references.
    QStringList listened;
    // After that recalculation the window hears the announced name as well,
    // in the same announcement run.
    bool windowAfterListened = false;
    // A deletion record that took data sets away tells the window "group"
    // (a window of one tab per data set rebuilds them).
    bool windowAfterRemoval = false;
    ecAccuracyPlace accuracyPlace = ecAccuracyPlace::afterObjects;
};

class TBasicCalc : public TBasicIdParamedData {
public:
    // reactions: the kind's table, kept for the life of the process; without
    // one every report is taken and nothing follows.
    TBasicCalc(const QString& elementName, const QString& calcName, const QString& name, const QString& unit,
               int32_t kind, const TCalcReactions* reactions = nullptr);
    // Same id; a clone of every object with the copy as its sheet.
    TBasicCalc(const TBasicCalc& source);
    ~TBasicCalc() override;

    // By the table's detail rows.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // Sets modified and the current document's modified mark. (3, 2): the
    // object's deletion is recorded for later delivery (OnRecordedChange).
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    // (3, 2) with a table: the sender leaves the list, and so does every
    // object whose data set is gone (RemoveObjectsWithoutGroup).
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // (2, a listened name): RecalculateAll.
    bool OnDataChanged(int kind, const QString& text) override;
    // Fails only without "calc_objects"; an object that does not read is
    // skipped and named in the registry's load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // A new object of the kind read from the element, or null.
    virtual std::shared_ptr<TBasicCalcObject> CreateObject(quarn::TXmlNode* element) = 0;
    virtual std::shared_ptr<TBasicCalc> Clone() const = 0;
    // After a take-in, with the ids it added. By default every object
    // recalculates, in order, whatever the ids.
    virtual void Recalculate(const std::vector<int32_t>& ids);
    // After a project was opened, for a kind whose stored values may come
    // from an older rule: nothing by default (the stored values are shown).
    virtual void RecalculateStoredValues() {}
    virtual void OnGroupChanged(int kind, int32_t groupId);
    virtual void OnSiteChanged(int kind, int32_t siteId);
    virtual void OnLayerChanged(int kind, int32_t layerId);
    virtual void ClearObjects();
    virtual quarn::TValiant RoundValue(const quarn::TValiant& value) const = 0;
    virtual QString FormatValue(const quarn::TValiant& value) const = 0;

    // The element read as a whole (LoadElement), then every row of every
    // object recalculated in order: rows do not recalculate while the sheet
    // reads, since the kind's parameters (the accuracy) and the rows they
    // refer to are read after them.
    bool LoadSheet(quarn::TXmlNode* element);
    void RefreshRowsAfterRead();

    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    // Null outside the list.
    TBasicCalcObject* GetObject(int index) const;
    std::shared_ptr<TBasicCalcObject> GetSharedObject(int index) const;
    TBasicCalcObject* FindObjectByGroup(int32_t groupId) const;
    TBasicCalcObject* FindObjectById(int32_t objectId) const;
    int32_t GetKind() const { return type_.GetValue(); }
    void SetKind(int32_t kind) { type_.SetValue(kind); }
    const QString& GetCalcName() const { return calcName_.GetValue(); }
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetUnit() const { return unit_.GetValue(); }
    // The text the whole recalculations announce and tell the window: the
    // display name, unless the kind announces under another.
    virtual QString GetAnnouncedName() const { return GetName(); }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // Null for a kind without a table.
    const TCalcReactions* GetReactions() const { return reactions_; }

    void SortObjects();
    // Keeps the present object when one of the same data set is there.
    void AddObject(std::shared_ptr<TBasicCalcObject> object);
    void RemoveObjectAt(int index);
    void MarkGroupsWithObjects(std::vector<int>& marks) const;
    void RemoveObjectsOfDroppedGroups(const std::vector<int>& marks);
    // Removes every object whose data set is gone (unset, or no data set of
    // the registry has it); the number removed. Several data sets deleted
    // in one edit are delivered as one record, so the kinds call this from
    // their reaction to (3, 2) rather than removing the sender alone.
    int RemoveObjectsWithoutGroup();
    // Recalculate of every object, then modified := false; announces the
    // name when a value changed.
    void RecalculateAll();
    // The registry's recalculation after a take-in: Recalculate (ids) inside
    // one run, announced when a value changed.
    void RecalculateAfterTakeIn(const std::vector<int32_t>& ids);

    // The broadcast (2, text), or a note of it inside a run.
    void Announce(const QString& text);
    // The message to the window of the kind, or a note of it inside a run.
    void TellWindow(const QString& text);

    // Every value the rows hold, as one text, to tell whether a run changed
    // something.
    QString ValueSnapshot() const;

protected:
    // Announce of the name when the values differ from the snapshot.
    void AnnounceIfChanged(const QString& before);

private:
    quarn::param::TParam<QString> calcName_;
    quarn::param::TParam<QString> name_;
    quarn::param::TParam<QString> unit_;
    TDefinedCalcParam type_;
    std::vector<std::shared_ptr<TBasicCalcObject>> objects_;
    bool modified_ = false;
    const TCalcReactions* reactions_ = nullptr;
};

// A sheet with one kind parameter "accuracy" (an accuracy code), stored
// where the table says: a missing one keeps the value, an unknown name
// reads as "undefined". Values round and show by it (RoundValueByAccuracy,
// FormatValueByAccuracy) unless the kind shows them otherwise.
class TAccuracyCalc : public TBasicCalc {
public:
    TAccuracyCalc(const QString& elementName, const QString& calcName, const QString& name, const QString& unit,
                  int32_t kind, const TCalcReactions& reactions, quarn::ecAccuracy accuracy);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant RoundValue(const quarn::TValiant& value) const override;
    QString FormatValue(const quarn::TValiant& value) const override;

    quarn::ecAccuracy GetAccuracy() const { return accuracy_.GetValue(); }
    // The same value changes nothing; another goes to ChangeAccuracy.
    void SetAccuracy(quarn::ecAccuracy accuracy);

protected:
    // By default the value is stored and the document marked modified
    // (StoreAccuracy), nothing more: what is shown follows when the window
    // redraws. A kind whose values depend on it overrides this.
    virtual void ChangeAccuracy(quarn::ecAccuracy accuracy);
    void StoreAccuracy(quarn::ecAccuracy accuracy);
    // The value alone, as a read puts right what it read.
    void AssignAccuracy(quarn::ecAccuracy accuracy) { accuracy_ = accuracy; }

private:
    quarn::param::TBasicSetParam<quarn::ecAccuracy> accuracy_;
};

// A kind's sheet class over Base: its objects read from an element as
// Object, its copies made by its (implicit) copy constructor.
template <typename Sheet, typename Object, typename Base = TAccuracyCalc> class TCalcSheetOf : public Base {
public:
    using Base::Base;

    std::shared_ptr<TBasicCalcObject> CreateObject(quarn::TXmlNode* element) override
    {
        auto object = std::make_shared<Object>(this);
        if (!object->LoadElement(element))
            return {};
        return object;
    }
    std::shared_ptr<TBasicCalc> Clone() const override
    {
        return std::make_shared<Sheet>(static_cast<const Sheet&>(*this));
    }
};

// How most sheets round and show a value by their accuracy. An empty value
// or one that is no finite number rounds to the no-value real and shows as
// the empty text, so no sheet ever shows or stores "inf" or "nan".
quarn::TValiant RoundValueByAccuracy(const quarn::TValiant& value, int32_t accuracy);
QString FormatValueByAccuracy(const quarn::TValiant& value, int32_t accuracy);

} // namespace calc
