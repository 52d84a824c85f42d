#pragma once
// What a figure draws and where the values come from.
//
// Adapters: TDataAdapter names one test-data item of the document ("ref_id"
// and "data_type") and answers for any entry of it the value, sample, site,
// layer and depth range. It keeps no pointer to the item: the test-data
// registry releases and remakes items after every open, so the item is
// found again through "ref_id" at each use (resolved only tells whether
// Resolve has found it once). TBasicLineParamAdapter is the source of the
// points of a line series.
//
// TIdRefParam ("x" or "y" inside a series) names one entry by id and keeps a
// cached copy of its value ("data") for drawing and saving.
//
// Series: TSingleData (one value "x" with fill colour and symbol size),
// TPairData (also "y") and TLineData (the points of a source object), on the
// base TBasicGraphData (name, enable, pen, symbol, user). Stored children in
// that order; a fill colour of 0xFFFFFF means an open symbol.

#include "foundation/Graphparam.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Penset.h"
#include "foundation/Referenceid.h"
#include "foundation/Valiantparam.h"
#include "document/Testdatatype.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class TLayer;
class TSampleId;
class TSite;
class TTestData;
class TTestDataObject;

namespace graph_ {

struct TGraphDataStyle {
    quarn::TPenSet pen{3, 0xD7B395, quarn::TPenSet::StyleSolid};
    int32_t symbol = quarn::graph::TSymbolParam::Circle;
    int32_t fill_color = 0xFFFFFF;
};

// The default look, with pen and symbol of the layer when there is one.
TGraphDataStyle LayerStyle(TLayer* layer);

class TBasicParamAdapter : public TBasicParamedData {
public:
    explicit TBasicParamAdapter(const QString& elementName);
    TBasicParamAdapter(const TBasicParamAdapter& source);
    TBasicParamAdapter& operator=(const TBasicParamAdapter&) = delete;
    ~TBasicParamAdapter() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual quarn::TValiant GetValue(int32_t entryId) = 0;
    virtual TSite* GetSite(int32_t entryId) = 0;
    virtual TLayer* GetLayer(int32_t entryId) = 0;
    virtual TSampleId* GetSample(int32_t entryId) = 0;
    virtual bool GetDepthRange(int32_t entryId, quarn::TDepth& top, quarn::TDepth& bottom) = 0;

    TReferenceId ref_id;
};

class TDataAdapter : public TBasicParamAdapter {
public:
    explicit TDataAdapter(const QString& elementName);
    TDataAdapter(const TDataAdapter& source);
    ~TDataAdapter() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Whether the current document's test-data registry holds the item.
    bool Resolve();
    void SetSource(test_data::ecTestDataType kind, int32_t itemId);
    bool IsResolved() const { return resolved_; }
    // The item, looked up anew; null while unresolved or when it is gone.
    TTestDataObject* GetItem() const;
    TTestData* FindEntry(int32_t entryId) const;

    quarn::TValiant GetValue(int32_t entryId) override;
    TSite* GetSite(int32_t entryId) override;
    TLayer* GetLayer(int32_t entryId) override;
    TSampleId* GetSample(int32_t entryId) override;
    bool GetDepthRange(int32_t entryId, quarn::TDepth& top, quarn::TDepth& bottom) override;

    test_data::ecTestDataType GetDataType() const { return data_type.GetValue(); }
    // Every parameter and the resolved state change places with the other's;
    // each keeps its element name.
    void SwapWith(TDataAdapter& other);

    quarn::param::TBasicSetParam<test_data::ecTestDataType> data_type;
    TReferenceId src_id;

private:
    bool resolved_ = false;
};

class TBasicLineParamAdapter : public TBasicParamedData {
public:
    explicit TBasicLineParamAdapter(const QString& elementName) : TBasicParamedData(elementName) {}
    TBasicLineParamAdapter(const TBasicLineParamAdapter&) = default;
    ~TBasicLineParamAdapter() override;

    virtual TBasicIdObject* GetSourceObject(int32_t id) = 0;
    virtual void LoadPoints(int32_t id, std::vector<std::pair<float, float>>& points) = 0;
    virtual TLayer* GetLayer(int32_t id) = 0;
};

class TIdRefParam : public TBasicParamedData {
public:
    TIdRefParam(TBasicParamAdapter* adapter, const QString& elementName);
    TIdRefParam(const TIdRefParam& source);
    // As the copy; the source's reference then leaves the id registry.
    TIdRefParam(TIdRefParam&& source);
    TIdRefParam& operator=(const TIdRefParam&) = delete;
    ~TIdRefParam() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    int32_t GetSrcId() const { return src_id.GetId(); }
    void SetSrcId(int32_t id);
    TSite* GetSite() const;
    TLayer* GetLayer() const;
    TSampleId* GetSample() const;
    bool GetDepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const;
    TGraphDataStyle GetLayerStyle() const;
    // Ids and cached values change places; this one's adapter becomes null
    // (the caller sets both adapters afterwards).
    void Exchange(TIdRefParam& other);

    TBasicParamAdapter* GetAdapter() const { return adapter_; }
    void SetAdapter(TBasicParamAdapter* adapter) { adapter_ = adapter; }

    TReferenceId src_id;
    quarn::TValiantParam data;

private:
    bool HasLookup() const { return adapter_ && src_id.IsSet(); }

    TBasicParamAdapter* adapter_;
};

class TBasicGraphData : public TBasicParamedData {
public:
    explicit TBasicGraphData(const QString& elementName);
    TBasicGraphData(const TBasicGraphData& source);
    TBasicGraphData& operator=(const TBasicGraphData&) = delete;
    ~TBasicGraphData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual bool HasSource() const = 0;
    virtual bool IsModified() const = 0;
    virtual void ClearModified() = 0;
    virtual void ApplyLayerStyle() = 0;

    void SetPenSet(const quarn::TPenSet& pen_) { pen = pen_; }

    quarn::param::TParam<QString> name;
    quarn::param::TParam<bool> enable;
    quarn::graph::TPenParam pen;
    quarn::graph::TSymbolParam symbol;
    quarn::param::TParam<bool> user;
};

class TSingleData : public TBasicGraphData {
public:
    TSingleData(TBasicParamAdapter* xAdapter, const QString& elementName);
    TSingleData(const TSingleData& source);
    TSingleData(TSingleData&& source);
    ~TSingleData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool HasSource() const override;
    bool IsModified() const override;
    void ClearModified() override;
    void ApplyLayerStyle() override;
    // ApplyLayerStyle with a style in hand (a figure that has the entry).
    void ApplyStyle(const TGraphDataStyle& style);

    virtual TSampleId* GetSample() const;
    virtual QString GetSiteName() const;
    virtual QString GetLayerName() const;
    virtual QString GetDepthRangeText() const;
    virtual quarn::TDepth GetMiddleDepth() const;
    double GetMiddleDepthValue() const;

    TIdRefParam x;
    quarn::graph::TColorParam fill_color;
    quarn::param::TParam<int32_t> size;

protected:
    virtual bool DepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const;
};

class TPairData : public TSingleData {
public:
    TPairData(TBasicParamAdapter* xAdapter, TBasicParamAdapter* yAdapter, const QString& elementName);
    TPairData(const TPairData& source);
    TPairData(TPairData&& source);
    ~TPairData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool HasSource() const override;
    bool IsModified() const override;
    void ClearModified() override;

    TSampleId* GetSample() const override;
    QString GetSiteName() const override;
    QString GetLayerName() const override;

    TIdRefParam y;

protected:
    bool DepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const override;
};

class TLineData : public TBasicGraphData {
public:
    explicit TLineData(TBasicLineParamAdapter* adapter);
    TLineData(const TLineData& source);
    TLineData(TLineData&& source);
    ~TLineData() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool HasSource() const override;
    bool IsModified() const override;
    void ClearModified() override;
    void ApplyLayerStyle() override;

    int32_t GetSrcId() const { return src_id.GetId(); }
    void SetSrcId(int32_t id);
    void LoadPoints();
    // A copied series reads through the adapter of its new diagram.
    void SetAdapter(TBasicLineParamAdapter* adapter) { adapter_ = adapter; }
    TBasicIdObject* GetSourceObject() const;
    TSampleId* GetSample() const;
    QString GetSiteName() const;
    QString GetSampleName() const;
    QString GetDepthRangeText() const;

    TReferenceId src_id;
    std::vector<std::pair<float, float>> points;

private:
    TBasicLineParamAdapter* adapter_;
};

// The depth range text "top～bottom"; empty when either depth is empty.
QString DepthRangeText(const quarn::TDepth& top, const quarn::TDepth& bottom);

} // namespace graph_
