#pragma once
// The method columns of the representative wave-velocity rows.
//
// - TByPSColumn ("by_ps"): the PS-logging intervals of the row's layer and
//   wave at the sites of its data set, one TSpeedData cell each ("speed_data":
//   "ref_id", "reject", "comment", "speed", "length"); the value is the mean,
//   the length-weighted mean or the mode of the cells not rejected, by the
//   row's statistic. Stored after "class_name" and "name": "ps_type",
//   "speeds", "total_length", "average", "weighted_average", "modes" ("mode"
//   texts without decimals), "min", "max", "result", "comment".
// - TByNValueColumn ("by_n_value"): Vs from the layer's representative N
//   value ("n_value_id", "result", "comment"), by the construction table of
//   the geological age and class or by the road-bridge formula with its
//   reference-value remarks.
// - TByNValueColumn2 ("by_n_value2"): Vs from N and depth per occurrence of
//   the layer at a site (TSection, "section_data"), weighted by thickness
//   ("sections", "result", "comment").
// - TByPSUserColumn ("by_user_ps"): a typed velocity, or the adopted one of
//   the same wave in another data set's row ("ps_type" after the base).
// - TResultColumn ("result"): the adopted velocity of one wave; "select_col"
//   numbers an entry of the wave's method table, and the adopted column is
//   found in the row by that entry's display name.
//
// A damaged cell or section is skipped and named in the calculation
// registry's load warnings; the column keeps the rest. No column stores or
// hands on a value that is not finite.

#include "calc/Calccolumn.h"
#include "calc/Calcnumbers.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "organize/Psloggingtest.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TLayerDepth;

namespace organize {
class TPSLoggingData;
class TSptData;
} // namespace organize

namespace calc {

class TRepresentivePSCalcData;
class TRepresentivePSCalcObject;

namespace representive_ps {

class TByPSColumn;
class TByNValueColumn2;

// The remarks the road-bridge formula appends to the comment.
QString RemarkBelowOne();
QString RemarkAbove25();
QString RemarkAbove50();

// The adopted N value of that data set and layer in the document's
// representative N value sheet; the no-value real when there is none.
double GetRepresentiveNValueOfLayer(int32_t groupId, int32_t layerId);


// What the columns of one data set gather from, found by one walk of each
// source and reused by every row of a recalculation: the PS-logging layered
// rows of the data set by layer, the SPT rows by site and the N sheet's rows
// of the data set by layer. Filled on first use.
class TCollectCache {
public:
    explicit TCollectCache(const TRepresentivePSCalcObject* object);
    TCollectCache(const TCollectCache&) = delete;
    TCollectCache& operator=(const TCollectCache&) = delete;
    ~TCollectCache();

    // False without a PS logging test.
    bool HasPSLogging();
    // The layered rows of the data set (every site without one) in the layer.
    const std::vector<organize::TPSLoggingData*>& PSRowsOfLayer(int32_t layerId);
    // False without an SPT test.
    bool HasSpt();
    // The SPT rows of the site with a middle depth, by middle depth.
    struct TSptAtDepth {
        int32_t middle; // raw depth
        organize::TSptData* row;
    };
    const std::vector<TSptAtDepth>& SptRowsOfSite(int32_t siteId);
    // Every occurrence of the layer at the data set's sites, in the order of
    // the sites and their boundaries, with the depth it starts at (the lower
    // depth of the boundary above, 0 for the first).
    struct TOccurrence {
        TLayerDepth* boundary;
        quarn::TDepth top;
    };
    const std::vector<TOccurrence>& OccurrencesOfLayer(int32_t layerId);
    // The N sheet's row of the data set and layer, or null.
    TBasicCalcData* NValueRowOfLayer(int32_t layerId);

private:
    void FillPS();
    void FillSpt();
    void FillNValue();

    const TRepresentivePSCalcObject* object_;
    bool psFilled_ = false;
    bool hasPs_ = false;
    std::unordered_map<int32_t, std::vector<organize::TPSLoggingData*>> psByLayer_;
    void FillOccurrences();

    bool sptFilled_ = false;
    bool hasSpt_ = false;
    std::unordered_map<int32_t, std::vector<TSptAtDepth>> sptBySite_;
    bool occurrencesFilled_ = false;
    std::unordered_map<int32_t, std::vector<TOccurrence>> occurrences_;
    bool nFilled_ = false;
    std::unordered_map<int32_t, TBasicCalcData*> nByLayer_;
};

class TSpeedData : public TSourceData {
public:
    explicit TSpeedData(TByPSColumn* owner);
    TSpeedData(TByPSColumn* owner, const TSpeedData& source);
    ~TSpeedData() override;

    // A deletion empties the cell and goes on to the column; any other
    // notice refreshes it and goes on when speed or length changed.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // The interval row, then its speed and length.
    void SetReference(int32_t id);
    // Null when the id is unset, gone or no interval row.
    organize::TPSLoggingData* GetPSLoggingData() const;
    // Speed and length from the interval row; false without one.
    bool UpdateFromRow();

    double GetSpeed() const { return speed_.GetValue(); }
    double GetLength() const { return length_.GetValue(); }
    // The user's remark: stored and the document marked only when it
    // differs; true then.
    bool ChangeComment(const QString& comment);

private:
    TByPSColumn* column_;
    quarn::param::TFloatParam speed_;
    quarn::param::TFloatParam length_;
};

class TByPSColumn : public TBasicCalcColumn {
public:
    TByPSColumn(TBasicCalcData* owner, const QString& name, ecPSType type);
    TByPSColumn(TBasicCalcData* owner, const TByPSColumn& source);
    ~TByPSColumn() override;

    // A cell's deletion (3, 2) is recorded while the registry records; any
    // other notice goes to the row as a change of this column.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // The recorded deletion: the cell leaves the list and the column
    // recomputes, telling the row when its value moved.
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The cells of the row's layer and wave; true when the list changed
    // (the statistics are kept, and recomputed at the next calculation).
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // From intervals already chosen for the row's data set and layer.
    bool CollectFrom(const std::vector<organize::TPSLoggingData*>& rows);
    bool ComputeStatistics();
    QString GetModesText() const;

    ecPSType GetPSType() const { return psType_.GetValue(); }
    int GetSpeedDataCount() const { return static_cast<int>(cells_.size()); }
    // Null outside the list.
    TSpeedData* GetSpeedData(int index) const;
    double GetTotalLength() const { return totalLength_.GetValue(); }
    double GetAverage() const { return average_.GetValue(); }
    double GetWeightedAverage() const { return weightedAverage_.GetValue(); }
    const std::vector<double>& GetModes() const { return modes_; }
    double GetMin() const { return min_.GetValue(); }
    double GetMax() const { return max_.GetValue(); }
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    // The user's remark: stored and the document marked only when it
    // differs; true then.
    bool ChangeComment(const QString& comment);
    // Stores the flag of one cell and recomputes; false outside the list.
    bool SetSpeedDataReject(int index, bool reject);

private:
    void ClearStatistics();

    quarn::param::TBasicSetParam<ecPSType> psType_;
    std::vector<std::shared_ptr<TSpeedData>> cells_;
    quarn::param::TFloatParam totalLength_;
    quarn::param::TFloatParam average_;
    quarn::param::TFloatParam weightedAverage_;
    std::vector<double> modes_;
    quarn::param::TFloatParam min_;
    quarn::param::TFloatParam max_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TByNValueColumn : public TBasicCalcColumn {
public:
    TByNValueColumn(TBasicCalcData* owner, const QString& name);
    TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source);
    ~TByNValueColumn() override;

    // The N row changed: brought up to date, the row told when the value
    // moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // Links the N row of the same data set and layer; true when the link
    // changed. The old link stays when none is found.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The adopted N value of the linked row; the no-value real when it does
    // not resolve.
    double GetNValue() const;
    bool CalculateForConstruction(double n);
    bool CalculateForRoadBridge(double n);

    // The no-value integer when unset.
    int32_t GetNValueId() const;
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    bool ChangeComment(const QString& comment);

private:
    TRepresentivePSCalcData* Row() const;

    mutable TReferenceId nValueId_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TSection : public TBasicParamedData {
public:
    explicit TSection(TByNValueColumn2* owner);
    TSection(TByNValueColumn2* owner, const TSection& source);
    ~TSection() override;

    // A change of the boundary: its depths are taken again, the section
    // recomputes and tells its column.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // vs is recomputed by the column once the row is read whole.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    void Setup(const TLayerDepth& boundary, const quarn::TDepth& top);
    // The depths of the walk; reference depth, reject flag and comment stay.
    void SetDepths(const quarn::TDepth& top, const quarn::TDepth& bottom);
    void AddNValue(double n);
    void ClearNValues();
    void Calculate();
    // ed_depth − st_depth in metres; the no-value real without both.
    double GetThickness() const;
    // The no-value integer when unset.
    int32_t GetLayerDepthId() const;
    TLayerDepth* GetLayerDepth() const;

    const quarn::TDepth& GetStDepth() const { return stDepth_.GetValue(); }
    const quarn::TDepth& GetEdDepth() const { return edDepth_.GetValue(); }
    const quarn::TDepth& GetReferenceDepth() const { return referenceDepth_.GetValue(); }
    // Recomputes at once.
    void SetReferenceDepth(const quarn::TDepth& depth);
    double GetAverageNValue() const { return averageNValue_.GetValue(); }
    double GetVs() const { return vs_.GetValue(); }
    bool GetReject() const { return reject_.GetValue(); }
    void SetReject(bool reject) { reject_ = reject; }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    // The user's edits: stored and the document marked only when they
    // differ; true then. The caller recalculates after a reject.
    bool ChangeReject(bool reject);
    bool ChangeComment(const QString& comment);
    double GetSum() const { return sum_; }
    int GetCount() const { return count_; }
    TByNValueColumn2* GetOwner() const { return owner_; }

private:
    TByNValueColumn2* owner_;
    TReferenceId layerDepthId_;
    quarn::param::TDepthParam stDepth_;
    quarn::param::TDepthParam edDepth_;
    quarn::param::TDepthParam referenceDepth_;
    quarn::param::TFloatParam averageNValue_;
    quarn::param::TFloatParam vs_;
    quarn::param::TParam<bool> reject_;
    quarn::param::TParam<QString> comment_;
    double sum_ = 0.0;
    int count_ = 0;
};

class TByNValueColumn2 : public TBasicCalcColumn {
public:
    TByNValueColumn2(TBasicCalcData* owner, const QString& name);
    TByNValueColumn2(TBasicCalcData* owner, const TByNValueColumn2& source);
    ~TByNValueColumn2() override;

    // A section's deletion (3, 2) is recorded while the registry records;
    // any other notice brings the column up to date and tells the row when
    // the value moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // One section per occurrence of the row's layer at the data set's sites;
    // true when anything changed.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The section's N values (the layer's representative N, else the SPT
    // rows of its site within its depths); true when they changed.
    bool CollectNValues(TSection& section, const TLayerDepth& boundary, double representiveN);

    // vs of every section from its stored mean N.
    void CalculateSections();
    int GetSectionCount() const { return static_cast<int>(sections_.size()); }
    // Null outside the list.
    TSection* GetSection(int index) const;
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    bool ChangeComment(const QString& comment);
    TRepresentivePSCalcData* GetRow() const;

private:
    std::vector<std::shared_ptr<TSection>> sections_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TByPSUserColumn : public TBasicByUserColumn {
public:
    TByPSUserColumn(TBasicCalcData* owner, const QString& name, ecPSType type);
    TByPSUserColumn(TBasicCalcData* owner, const TByPSUserColumn& source);
    ~TByPSUserColumn() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // The typed value, or the referenced row's adopted velocity of the wave.
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;

    // A typed velocity that is not finite is stored as no value.
    void SetUserValue(double value);
    ecPSType GetPSType() const { return psType_.GetValue(); }

private:
    quarn::param::TBasicSetParam<ecPSType> psType_;
};

class TResultColumn : public TBasicFloatSelectColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods, int offset);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source);
    ~TResultColumn() override;

    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The row column named by the selected table entry; none for an unset
    // selection, one outside the table, or a method the row does not carry.
    int GetSelectedIndex() const override;
    // The adopted method's own value (unrounded), or none.
    bool Calculate() override;
};

} // namespace representive_ps

} // namespace calc
