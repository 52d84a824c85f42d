#pragma once
// What the E0, Ed and Es sheets share: a data set with four method switches
// of its own besides the base's N-value and direct-value switches, and rows
// that build one column per switched-on method in a fixed order, followed
// by the adopted column. The kinds give the table (TMethodLayout) and the
// settings of the columns they make.

#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"

#include <array>
#include <functional>

namespace calc {

class TMethodCalcObject;

namespace deformation_modulus {

// The switch that offers a method: one of the object's four own switches
// (0 to 3), the base's "calc_by_n_value" or "user".
enum class ecMethodFlag : int { own0 = 0, own1 = 1, own2 = 2, own3 = 3, n_value = 4, user = 5 };

struct TMethodSpec {
    QString className;
    QString displayName;
    int number; // the method's number in the kind's method-name table
    ecMethodFlag flag;
};

struct TMethodLayout {
    QString objectElement;
    QString objectTag;
    QString rowElement;
    std::array<QString, 4> ownKeys;
    std::vector<TMethodSpec> methods; // in column order
    std::shared_ptr<QStringList> methodNames;
    QString resultClass;
    QString resultName;
    ecSoilType initialSoil = ecSoilType::undefined;
};

// The adopted column of a kind, named by the layout.
class TLayoutResultColumn : public TBasicResultColumn {
public:
    TLayoutResultColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                        std::shared_ptr<QStringList> methods, int offset);
    TLayoutResultColumn(TBasicCalcData* owner, const TLayoutResultColumn& source) : TBasicResultColumn(owner, source) {}
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // A new adoption also renews the row's conversion factors.
    bool OnSelect(int methodIndex) override;
};

} // namespace deformation_modulus

class TMethodCalcData : public TBasicDeformationModulusCalcData {
public:
    // Builds its columns by the switches of settings: the parent, or the
    // object a template row is built for.
    TMethodCalcData(TBasicCalcObject* parent, TMethodCalcObject* settings, const QString& tag);
    TMethodCalcData(TBasicCalcObject* parent, const TMethodCalcData& source);
    ~TMethodCalcData() override;

    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    std::shared_ptr<TBasicDeformationModulusCalcData> Clone(TBasicCalcObject* parent) const override;
    void RebuildColumns(TBasicDeformationModulusCalcObject* object) override;

    // The adopted column, then the kind's columns that follow the adoption
    // (the conversion factors).
    bool RecalculateAndNotify() override;
    void RefreshFactors();
    deformation_modulus::TBasicResultColumn* GetAdoptedColumn() const;
    const deformation_modulus::TMethodLayout& Layout() const;

private:
    void BuildColumns(TMethodCalcObject* settings, const std::vector<std::shared_ptr<TBasicColumn>>& keep);

    const deformation_modulus::TMethodLayout* layout_;
};

class TMethodCalcObject : public TBasicDeformationModulusCalcObject {
public:
    TMethodCalcObject(TBasicCalc* parent, const deformation_modulus::TMethodLayout& layout);
    TMethodCalcObject(TBasicCalc* parent, const TMethodCalcObject& source);
    ~TMethodCalcObject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;
    QString GetDataElementName() const override { return layout_->rowElement; }
    std::shared_ptr<TBasicDeformationModulusCalcData> CreateData() override;
    std::shared_ptr<TBasicDeformationModulusCalcData> LoadData(quarn::TXmlNode* element) override;

    const deformation_modulus::TMethodLayout& Layout() const { return *layout_; }
    bool IsFlagOn(deformation_modulus::ecMethodFlag flag) const;
    bool GetOwnFlag(int index) const { return own_[static_cast<size_t>(index)].GetValue(); }

    // A column the row makes new for a method, with the kind's settings.
    virtual std::shared_ptr<TBasicColumn> MakeMethodColumn(TBasicCalcData* row,
                                                           const deformation_modulus::TMethodSpec& spec) const = 0;
    // The kind's settings on a column, new or taken over, as the row builds.
    virtual void AdjustColumn(TBasicColumn& column, bool isNew) const = 0;
    // Columns of the kind between the methods and the adopted column.
    virtual void AddExtraColumns(TMethodCalcData&) const {}
    virtual std::shared_ptr<TBasicColumn> CreateExtraColumn(TBasicCalcData*, quarn::TXmlNode*, const QString&,
                                                            const QString&) const
    {
        return {};
    }
    // Whether the class is one of those columns.
    virtual bool IsFactorColumn(const QString&) const { return false; }
    // A row of this object's layout, built by its switches.
    std::shared_ptr<TMethodCalcData> MakeRow(TBasicCalcObject* parent, const QString& tag);

protected:
    // Stores the own switches (in layout order) and hands on to the base.
    void SetMethodFlags(const std::array<bool, 4>& own, ecCompliantStandard standard, bool byNValue, bool byUser,
                        bool autoPoisson, bool rockCalc);
    void SetOwnFlagValue(int index, bool value) { own_[static_cast<size_t>(index)] = value; }

private:
    const deformation_modulus::TMethodLayout* layout_;
    std::array<quarn::param::TParam<bool>, 4> own_;
};

} // namespace calc
