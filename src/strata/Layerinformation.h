#pragma once
// The facts collected per data set and layer out of the boring logs and the
// standard penetration tests of the data set's sites, kept by the strata
// registry of a document and stored with it in "strata.xml":
//
//   layer_information (id, tag "収集層情報")
//     layer_information_objects > layer_information_object (one per data set)
//       id, tag "グループ層情報", datas > layer_infomation_data (one per layer), group
//     other_data_templates > other_data
//   layer_infomation_data: id, tag "層情報", layer_id, average_height,
//     bottom_elevation, top_elevation, min_n_value, max_n_value,
//     average_nalue, s_dev_n_value, num_of_spt, major_soils, major_colors,
//     observed_articles, collections > block_collection
//   block_collection: site_id, st_depth, ed_depth, soil_name,
//     colors > color, spts > spt, observed_articles > observed_article,
//     other_datas > other_data
//
// The element names "layer_infomation_data" and "average_nalue" are the
// stored spellings and must stay as they are.
//
// Objects hold their data, the information its objects, by shared ownership;
// each keeps a plain pointer back to its owner. Blocks are held one by one at
// stable addresses (their site reference is listed in the id registry).
//
// Reading never loses a project over one damaged record: a data set object,
// a layer's data, a block or an other-data entry that does not read is left
// out and named on the information's load warnings; the rest is read. The
// information reads as failed (and is cleared by the registry) only when its
// own element is missing or its id cannot be taken.
//
// Everything works on the current document: layers, data sets, sites, the
// stored logs and the organized tests are looked up there.

#include "foundation/Idobject.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "foundation/Valiantparam.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TSite;

namespace quarn {
class TBoringLog;
}

namespace stratagraphy {

class TLayerInformation;
class TLayerInformationObject;
class TSptSiteValues;

// A list of depth ranges with a text ("colors" > "color", "observed_articles"
// > "observed_article"); each item "upper_depth", "lower_depth", "text", all
// three required on reading.
class TRangeDepthTextsParam : public TBasicParamedData {
public:
    TRangeDepthTextsParam(const QString& elementName, const QString& itemName);
    TRangeDepthTextsParam(const TRangeDepthTextsParam&) = default;
    TRangeDepthTextsParam& operator=(const TRangeDepthTextsParam&) = default;
    ~TRangeDepthTextsParam() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    void Add(const quarn::TRangeDepthTextObject& item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    int GetCount() const { return static_cast<int>(items_.size()); }
    const quarn::TRangeDepthTextObject& GetItem(int index) const { return items_[static_cast<size_t>(index)]; }
    const QString& GetItemName() const { return itemName_; }

private:
    QString itemName_;
    std::vector<quarn::TRangeDepthTextObject> items_;
};

// A named extra value of a block or a template: "name", "unit", "data".
class TOtherData : public TBasicParamedData {
public:
    TOtherData();
    TOtherData(const TOtherData&) = default;
    TOtherData& operator=(const TOtherData&) = default;
    ~TOtherData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetUnit() const { return unit_.GetValue(); }
    void SetUnit(const QString& unit) { unit_ = unit; }
    const quarn::TValiant& GetData() const { return data_; }
    void SetData(const quarn::TValiant& value) { data_ = value; }

private:
    quarn::param::TParam<QString> name_;
    quarn::param::TParam<QString> unit_;
    quarn::TValiantParam data_;
};

// One continuous depth block of a layer in one site.
class TBlockCollection : public TBasicParamedData {
public:
    TBlockCollection();
    // A deep copy; the site reference is listed anew for the copy.
    TBlockCollection(const TBlockCollection& source);
    TBlockCollection& operator=(const TBlockCollection&) = delete;
    ~TBlockCollection() override;

    // "site_id", "colors" and "observed_articles" are required; a "spt" that
    // is no number reads as the no-value real. otherWarnings, when given,
    // receives one line per "other_data" left out.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool ReadXml(quarn::TXmlNode* element, QStringList* otherWarnings);

    int32_t GetSiteId() const { return siteId_.GetId(); }
    // A different site empties the colours, the N values and the other data
    // (the observed articles stay).
    void SetSiteId(int32_t id);
    const quarn::TDepth& GetStDepth() const { return stDepth_.GetValue(); }
    const quarn::TDepth& GetEdDepth() const { return edDepth_.GetValue(); }
    void SetStDepth(const quarn::TDepth& depth) { stDepth_ = depth; }
    void SetEdDepth(const quarn::TDepth& depth) { edDepth_ = depth; }
    const QString& GetSoilName() const { return soilName_.GetValue(); }
    void SetSoilName(const QString& name) { soilName_ = name; }

    void AddColor(const quarn::TRangeDepthTextObject& range) { colors_.Add(range); }
    void AddNValue(double value) { nValues_.push_back(value); }
    void AddObservedArticle(const quarn::TRangeDepthTextObject& range) { observedArticles_.Add(range); }
    void AddOtherData(const TOtherData& data) { otherDatas_.push_back(data); }

    const TRangeDepthTextsParam& GetColors() const { return colors_; }
    const std::vector<double>& GetNValues() const { return nValues_; }
    const TRangeDepthTextsParam& GetObservedArticles() const { return observedArticles_; }
    const std::vector<TOtherData>& GetOtherDatas() const { return otherDatas_; }

    // The distinct colour texts in order of first appearance, joined by ",".
    QString GetColorsText() const;
    // Every N value with two significant digits (empty for no value), joined
    // by ",".
    QString GetNValuesText() const;
    // The article texts with their escapes turned into line breaks, joined by
    // CR LF.
    QString GetObservedArticlesText() const;

private:
    TReferenceId siteId_;
    quarn::param::TDepthParam stDepth_;
    quarn::param::TDepthParam edDepth_;
    quarn::param::TParam<QString> soilName_;
    TRangeDepthTextsParam colors_;
    std::vector<double> nValues_;
    TRangeDepthTextsParam observedArticles_;
    std::vector<TOtherData> otherDatas_;
};

// A depth range of a layer in a site: upper (first) to lower (second).
using TDepthRange = std::pair<quarn::TDepth, quarn::TDepth>;
// A text and its thickness, for the major-soil and major-colour texts.
using TThicknessEntry = std::pair<QString, double>;

// The facts of one layer in one data set.
class TLayerInformationData : public TBasicIdParamedData {
public:
    explicit TLayerInformationData(TLayerInformationObject* owner);
    // Every parameter, the blocks and the computed texts; the same id.
    TLayerInformationData(TLayerInformationObject* owner, const TLayerInformationData& source);
    TLayerInformationData& operator=(const TLayerInformationData&) = delete;
    ~TLayerInformationData() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // "layer_id" is required; a block that does not read is left out and
    // put on the load warnings of the information above.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Collects every site of the owner's data set and sums. False, changing
    // nothing, when the layer is not registered or the data set is gone. A
    // site of the data set that is gone is passed over.
    virtual bool Collect();
    // Whether the current id registry holds a layer of this id.
    virtual bool IsLayerValid(int32_t layerId) const;
    // Code 2: the blocks of that site are collected again in place; other
    // codes collect everything. Does not sum.
    virtual bool OnSiteChanged(int code, int32_t siteId);
    // Codes 2 and 5 collect; others do nothing and give false.
    virtual bool OnLayerChanged(int code);
    // Every sum computed again from the blocks.
    virtual void Summarize();

    TLayerInformationObject* GetOwner() const { return owner_; }
    void SetOwner(TLayerInformationObject* owner) { owner_ = owner; }
    int32_t GetLayerId() const { return layerId_.GetId(); }
    // A different id is set and collected at once.
    void SetLayerId(int32_t id);
    // Sums to no value, the count to 0, no blocks; the three texts stay.
    void Reset();

    double GetAverageHeight() const { return averageHeight_.GetValue(); }
    const quarn::TFixFloat& GetBottomElevation() const { return bottomElevation_.GetValue(); }
    const quarn::TFixFloat& GetTopElevation() const { return topElevation_.GetValue(); }
    double GetMinNValue() const { return minNValue_.GetValue(); }
    double GetMaxNValue() const { return maxNValue_.GetValue(); }
    double GetAverageNValue() const { return averageNValue_.GetValue(); }
    double GetSDevNValue() const { return sDevNValue_.GetValue(); }
    int32_t GetNumOfSpt() const { return numOfSpt_.GetValue(); }
    const QString& GetMajorSoils() const { return majorSoils_.GetValue(); }
    void SetMajorSoils(const QString& text) { majorSoils_ = text; }
    const QString& GetMajorColors() const { return majorColors_.GetValue(); }
    void SetMajorColors(const QString& text) { majorColors_ = text; }
    const QString& GetObservedArticles() const { return observedArticles_.GetValue(); }
    void SetObservedArticles(const QString& text) { observedArticles_ = text; }
    const QString& GetComputedMajorSoils() const { return computedMajorSoils_; }
    const QString& GetComputedMajorColors() const { return computedMajorColors_; }

    int GetBlockCount() const { return static_cast<int>(blocks_.size()); }
    TBlockCollection* GetBlock(int index) const { return blocks_[static_cast<size_t>(index)].get(); }
    // Appends a block (a copy); for callers that build blocks themselves.
    void AddBlock(const TBlockCollection& block);

    // The depth ranges of the layer in the site: consecutive boundaries of
    // the layer make one range. A boundary without a depth takes no part.
    static std::vector<TDepthRange> GetLayerRanges(int32_t layerId, const TSite& site);
    // The texts of the entries that reach a fifth of the total, thickest
    // first; when none does, the five thickest. Joined by ",".
    static QString BuildMajorText(const std::vector<TThicknessEntry>& entries, double total);

private:
    // The blocks of one site appended, with their colours, N values and
    // articles. spt, when given, holds the test's rows by site (built once
    // per collection); else the rows of the site are looked up.
    bool CollectSite(int32_t layerId, TSite* site, const TSptSiteValues* spt);
    size_t CreateBlocks(TSite* site, const std::vector<TDepthRange>& ranges);
    void AddColors(const quarn::TBoringLog& log, size_t first);
    void AddNValues(TSite* site, size_t first, const TSptSiteValues* spt);
    void AddObservedArticles(const quarn::TBoringLog& log, size_t first);
    TLayerInformation* GetInformation() const;

    TLayerInformationObject* owner_;
    TReferenceId layerId_;
    quarn::param::TFloatParam averageHeight_;
    quarn::param::TFixFloatParam bottomElevation_;
    quarn::param::TFixFloatParam topElevation_;
    quarn::param::TFloatParam minNValue_;
    quarn::param::TFloatParam maxNValue_;
    quarn::param::TFloatParam averageNValue_;
    quarn::param::TFloatParam sDevNValue_;
    quarn::param::TParam<int32_t> numOfSpt_;
    quarn::param::TParam<QString> majorSoils_;
    quarn::param::TParam<QString> majorColors_;
    quarn::param::TParam<QString> observedArticles_;
    std::vector<std::unique_ptr<TBlockCollection>> blocks_;
    QString computedMajorSoils_;
    QString computedMajorColors_;
};

// The facts of every layer in one data set.
class TLayerInformationObject : public TBasicIdParamedData {
public:
    explicit TLayerInformationObject(TLayerInformation* owner);
    TLayerInformationObject(TLayerInformation* owner, const TLayerInformationObject& source);
    TLayerInformationObject& operator=(const TLayerInformationObject&) = delete;
    ~TLayerInformationObject() override;

    // A change of the data set or a layer is not passed on.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    // "group" is required; a data that does not read is left out.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TLayerInformation* GetOwner() const { return owner_; }
    void SetOwner(TLayerInformation* owner) { owner_ = owner; }
    int32_t GetGroupId() const { return group_.GetId(); }
    // A different id is set and the object rebuilt.
    void SetGroupId(int32_t id);
    int GetDataCount() const { return static_cast<int>(datas_.size()); }
    TLayerInformationData* GetData(int index) const { return datas_[static_cast<size_t>(index)].get(); }
    // The data of the layer, or null.
    TLayerInformationData* FindData(int32_t layerId) const;

    // One data per layer of the current strata registry, in its order: kept
    // data keep their texts, new ones are made; all are collected.
    void Rebuild();
    void Refresh() { Rebuild(); }
    // Every data told (code 2: one site), each summed after it succeeds.
    bool OnSiteChanged(int code, int32_t siteId);
    // Code 2: the layer's data collected and summed; code 3 (deleted, told
    // before the layer leaves the list): the layer's data leave, true when
    // there was one; other codes rebuild.
    bool OnLayerChanged(int code, int32_t layerId);
    std::shared_ptr<TLayerInformationObject> Clone(TLayerInformation* owner) const;

private:
    TLayerInformation* owner_;
    TReferenceId group_;
    std::vector<std::shared_ptr<TLayerInformationData>> datas_;
};

// The information of one document.
class TLayerInformation : public TBasicIdParamedData {
public:
    TLayerInformation();
    // The templates copied, every object cloned with this copy as owner.
    TLayerInformation(const TLayerInformation& source);
    TLayerInformation& operator=(const TLayerInformation&) = delete;
    ~TLayerInformation() override;

    // Both lists emptied first; a damaged object or template is left out.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TLayerInformationObject* GetObject(int index) const { return objects_[static_cast<size_t>(index)].get(); }
    TLayerInformationObject* FindObject(int32_t groupId) const;
    // Takes ownership. The objects are put in the order of the current data
    // sets with the new one at its data set's place (replacing an object of
    // the same data set); objects of data sets the registry does not hold
    // follow in their old order.
    void AddObject(TLayerInformationObject* object);
    // 1 added (a new object at its place), 2 changed (rebuilt), 3 deleted
    // (removed), 5 every object rebuilt; other codes nothing.
    void OnGroupChanged(int code, int32_t groupId);
    void OnSiteChanged(int code, int32_t siteId);
    void OnLayerChanged(int code, int32_t layerId);
    // The objects go; the templates, the id and the object itself stay.
    void Clear();
    std::shared_ptr<TLayerInformation> Clone() const;

    int GetTemplateCount() const { return static_cast<int>(templates_.size()); }
    const TOtherData& GetTemplate(int index) const { return templates_[static_cast<size_t>(index)]; }
    void AddTemplate(const TOtherData& data) { templates_.push_back(data); }

    // What the last read left out, one line each.
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }
    QStringList& LoadWarnings() { return loadWarnings_; }

private:
    std::vector<std::shared_ptr<TLayerInformationObject>> objects_;
    std::vector<TOtherData> templates_;
    QStringList loadWarnings_;
};

} // namespace stratagraphy
