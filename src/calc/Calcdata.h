#pragma once
// Rows of a calculation sheet. A row holds ordered columns, one of them the
// result column with the adopted value, and a comment; it recalculates its
// result and tells its data-set object and everything that refers to it
// when the rounded result changed.
//
// - TBasicLayerCalcData: a row bound to one layer ("layer").
// - TBasicLayerReferenceCalcData: a layer row that may take its value from
//   another row ("reference"): the id of another row of the same object, or
//   the id of another object of the sheet, whose row of the same layer
//   supplies the value.
//
// Stored as one element named by the kind: "id", "tag", "columns" (one
// "column" per column with "class_name", "name" and its parameters),
// "comment", then "layer" and "reference" for the rows that have them.

#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TLayer;

namespace organize {
class TBasicTest;
}

namespace calc {

class TBasicCalc;
class TBasicCalcObject;
class TBasicColumn;
class TBasicSelectColumn;

class TBasicCalcData : public TBasicIdParamedData {
public:
    TBasicCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag);
    // Same id; every column cloned for the copy.
    TBasicCalcData(TBasicCalcObject* parent, const TBasicCalcData& source);
    ~TBasicCalcData() override;

    // Detail 2: RecalculateAndNotify and, when it succeeds, (2, 2, row) to
    // the object.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // Reads "columns" (when present), then "comment". The row does not
    // recalculate here: its sheet does once it has read itself whole.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A calculation row never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    // A stored column by its class key; null for an unknown key or a column
    // that does not read.
    virtual std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                       const QString& name);
    virtual bool CollectSources();
    virtual bool CalculateColumns(bool force);
    virtual bool RecalculateAndNotify();
    virtual bool Recalculate();
    virtual bool IsLayer(int32_t layerId) const;
    virtual bool OnLayerChanged(int kind, int32_t layerId);
    virtual int GetResultColumnIndex() const = 0;
    virtual TBasicColumn* GetResultColumn() const;
    virtual double GetResult() const = 0;
    virtual QString GetResultText() const = 0;

    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    // Null outside the list.
    TBasicColumn* GetColumn(int index) const;
    std::shared_ptr<TBasicColumn> GetSharedColumn(int index) const;
    // The no-value real, the empty text, the empty variant outside the list.
    double GetColumnValue(int index) const;
    QString GetColumnText(int index) const;
    quarn::TValiant GetColumnVariant(int index) const;
    void AddColumn(std::shared_ptr<TBasicColumn> column);
    void AddSharedColumn(const std::shared_ptr<TBasicColumn>& column) { AddColumn(column); }
    void AddColumnAndSelect(const std::shared_ptr<TBasicSelectColumn>& column, int methodIndex);
    void ClearColumns() { columns_.clear(); }
    bool ListColumnNames(QStringList& names) const;
    int32_t IndexOfColumn(const QString& name) const;
    TBasicCalc* GetCalc() const;
    TBasicCalcObject* GetParent() const { return parent_; }
    bool NotifyParent(int kind);
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

protected:
    // Inside a recorded edit every report is recorded for delivery at its
    // end (OnRecordedChange); a reference's deletion (3, 2) is handed to the
    // registry outside one too, which drops it (the call never starts a
    // recording). True when the report went there.
    bool RecordForLater(int kind, int detail, TBaseIdRefObject* sender);

private:
    TBasicCalcObject* parent_;
    std::vector<std::shared_ptr<TBasicColumn>> columns_;
    quarn::param::TParam<QString> comment_;
};

class TBasicLayerCalcData : public TBasicCalcData {
public:
    TBasicLayerCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag);
    TBasicLayerCalcData(TBasicCalcObject* parent, const TBasicLayerCalcData& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool IsLayer(int32_t layerId) const override;
    // Shows the design-error message and is false: the kinds replace it.
    bool OnLayerChanged(int kind, int32_t layerId) override;

    void SetLayer(int32_t layerId);
    // The no-value integer when unset.
    int32_t GetLayerId() const;
    TLayer* GetLayer() const;
    QString GetLayerName() const;

private:
    TReferenceId layer_;
};

// Whether a row bound to the layer id takes test values: an empty id, or one
// that no layer of the current document carries (the layer was deleted),
// takes none. The tests read the empty id as "every layer", which is what a
// listing wants and never what a row of one layer does.
bool TakesValuesOfLayer(int32_t layerId);
// The test's rows of the data set and layer (GetDataIndicesOfGroupLayer);
// none for a layer that TakesValuesOfLayer refuses. The count.
int DataIndicesOfLayer(const organize::TBasicTest& test, int32_t groupId, int32_t layerId, bool withoutRejected,
                       std::vector<int>& indices);

// The choices for a reference row between the row and a window.
struct TLayerReferenceChoice {
    std::vector<int32_t> layers;
    std::vector<int32_t> groups;
    int32_t chosenLayer;
    int32_t chosenGroup;
    TLayerReferenceChoice();
};

class TBasicLayerReferenceCalcData : public TBasicLayerCalcData {
public:
    TBasicLayerReferenceCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag);
    TBasicLayerReferenceCalcData(TBasicCalcObject* parent, const TBasicLayerReferenceCalcData& source);

    // A change of the referred row (or of a row of the referred data set)
    // recalculates this row, which passes its own change on.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual bool IsReferable() const { return true; }
    // The no-value integer clears the reference.
    void SetReference(int32_t id);
    int32_t GetReferenceId() const;
    TBasicLayerReferenceCalcData* GetReferencedData() const;
    bool CollectReferenceChoices(TLayerReferenceChoice& choice) const;
    bool ApplyReference(const TLayerReferenceChoice& choice);
    void ClearReferencesTo();

protected:
    // Whether a report (kind, detail, sender) is a change of what this row
    // refers to: the referred row, one of its columns or, for a reference to
    // another data set, one of that data set's rows.
    bool IsReferredChange(int kind, int detail, TBaseIdRefObject* sender) const;
    // Takes over the referred value: the row recalculates and tells its data
    // set when that succeeds.
    bool FollowReference();

private:
    TReferenceId reference_;
};

} // namespace calc
