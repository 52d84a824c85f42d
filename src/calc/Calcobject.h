#pragma once
// The data-set object of a calculation sheet: it stands for one data set
// (group of sites) on the sheet, holds the rows of that data set (the row
// storage is the kind's), knows the names of the columns of its rows and
// passes site and layer changes to them.
//
// Stored as one element named by the kind: "id", "tag", "group" (the data
// set's id), then what the kind adds.
//
// TSelectCalcObject adds the method table of a calculation window: the
// methods a kind offers, the caption lines ("選択", "採用値", "備考") and the
// translation between a row's chosen method and the window's choice list.

#include "foundation/Idobject.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace group {
class TGroup;
}

namespace calc {

class TBasicCalc;
class TBasicCalcData;

class TBasicCalcObject : public TBasicIdParamedData {
public:
    TBasicCalcObject(TBasicCalc* parent, const QString& elementName, const QString& tag);
    // Same id; the column-name list is shared with the source.
    TBasicCalcObject(TBasicCalc* parent, const TBasicCalcObject& source);
    ~TBasicCalcObject() override;

    // (2, 2, this object) to the sheet, whatever came in.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // (3, 1) from a data set is accepted and goes no further.
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    // Fails without "group".
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual bool BuildColumnNames() = 0;
    virtual int GetDataCount() const = 0;
    // Null outside the list.
    virtual TBasicCalcData* GetData(int index) const = 0;
    virtual std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const = 0;
    virtual void RebuildDatas() = 0;
    virtual void Recalculate() = 0;
    virtual void SetGroup(int32_t groupId);
    void RefreshAllDatas();
    // The site's data set only (every row for the unset id): rows whose
    // sources changed recalculate; true when a result changed.
    virtual bool OnSiteChanged(int kind, int32_t siteId);
    // Kind 3 shows the design-error message and is false.
    virtual bool OnLayerChanged(int kind, int32_t layerId);

    TBasicCalc* GetParent() const { return parent_; }
    // The no-value integer when unset.
    int32_t GetGroupId() const;
    group::TGroup* GetGroup() const;
    TBasicCalcData* FindDataById(int32_t rowId) const;
    TBasicCalcData* FindDataByLayer(int32_t layerId) const;
    // Each builds the column-name list first (BuildColumnNames).
    int GetColumnNameCount();
    QString GetColumnName(int index);
    // The no-value integer when the name is absent or the list can't be built.
    int32_t IndexOfColumnName(const QString& name);
    bool IsBefore(const TBasicCalcObject& other) const;
    const std::shared_ptr<QStringList>& GetColumnNames() const { return columnNames_; }

protected:
    // A reference of the object gone or replaced (kinds 3 and 4): its data
    // set gone (detail 1) tells the sheet the object is to be deleted
    // (3, 2); any other detail but 2 goes no further. True when taken, the
    // answer in result; false for what the kind passes on.
    bool TakeReferenceReport(int kind, int detail, bool& result);
    // (3, 2) from one of rows: it leaves the list and the sheet hears
    // (2, 2). False for another report or a sender not among rows.
    template <typename Row>
    bool RemoveRecordedRow(std::vector<std::shared_ptr<Row>>& rows, int kind, int detail, TBaseIdRefObject* sender)
    {
        if (kind != 3 || detail != 2)
            return false;
        auto it = std::find_if(rows.begin(), rows.end(), [sender](const auto& row) { return row.get() == sender; });
        if (it == rows.end())
            return false;
        // Held until the sheet is told: the row is the sender.
        std::shared_ptr<Row> removed = *it;
        rows.erase(it);
        return TellSheetOfRemovedRow();
    }

private:
    bool TellSheetOfRemovedRow();

    TBasicCalc* parent_;
    TReferenceId group_;
    std::shared_ptr<QStringList> columnNames_;
};

class TBasicSelectCalcObject : public TBasicCalcObject {
public:
    using TBasicCalcObject::TBasicCalcObject;
};

class TSelectCalcObject : public TBasicSelectCalcObject {
public:
    using TBasicSelectCalcObject::TBasicSelectCalcObject;

    // The kind's methods in their fixed order; false without methods.
    virtual bool FillMethodItem(QStringList& methods);
    virtual bool IsMethodEnabled(const QString& method);
    virtual bool BuildMethodGrid(QStringList& enabled, QStringList& captions, std::vector<int>& lines,
                                 int& firstLine, int& adoptedLine);
    // The row's chosen method as a position among the offered ones; -1 when
    // it is not offered or the row has no selection column.
    virtual int GetSelectedItemOfData(TBasicCalcData* row);
    // The method index of an offered position; -1 past the offered ones,
    // the no-value integer without methods.
    virtual int GetMethodIndexOfItem(int item);

    static void AddMethodLine(QStringList& captions, std::vector<int>& lines, const QString& text);
    bool ListMethodsOfData(TBasicCalcData* row, QStringList& methods) const;
};

} // namespace calc
