#include "app/Projectdocument.h"

#include "calc/Calcmanager.h"
#include "diagram/Graphmanager.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Testdatamanager.h"
#include "organize/Organizemanager.h"

TProjectDocument::~TProjectDocument() = default;

namespace {

// The current TDataManager, fetched anew at every call: a load or a take-in
// may make another document current for a while.
class TCurrentDataManagerDocument final : public TProjectDocument {
public:
    bool Open(const QString& path) override { return GetCurrentDataManager()->Open(path); }
    bool SaveToFile(const QString& path) override { return GetCurrentDataManager()->SaveToFile(path); }
    QString GetSaveFailure() const override { return GetCurrentDataManager()->GetSaveFailure(); }
    bool Clear() override { return GetCurrentDataManager()->Clear(); }
    QString GetPath() const override { return GetCurrentDataManager()->GetPath(); }

    TProjectOptionValues GetOptions() const override
    {
        const TDocumentOptions& o = GetCurrentOptions();
        TProjectOptionValues v;
        v.compliantStandard = static_cast<int>(o.GetCompliantStandard());
        v.roundMethod = static_cast<int>(o.GetRoundMethod());
        v.sptLengthMm = o.GetSptLengthMm();
        v.densityUnit = static_cast<int>(o.GetDensityUnit());
        v.deformationModulusUnit = static_cast<int>(o.GetDeformationModulusUnit());
        v.permeabilityUnit = static_cast<int>(o.GetPermeabilityUnit());
        v.shearResistanceName = static_cast<int>(o.GetShearResistanceName());
        return v;
    }
    void SetCompliantStandard(int value) override
    {
        GetCurrentOptions().CompliantStandard() = static_cast<ecCompliantStandard>(value);
    }
    void SetRoundMethod(int value) override
    {
        GetCurrentOptions().SetRoundMethod(static_cast<quarn::ecRoundMethod>(value));
    }
    void SetSptLengthMm(bool value) override { GetCurrentOptions().SetSptLengthMm(value); }
    void SetDensityUnit(int value) override
    {
        GetCurrentOptions().SetDensityUnit(static_cast<quarn::ecDensityUnit>(value));
    }
    void SetDeformationModulusUnit(int value) override
    {
        GetCurrentOptions().SetDeformationModulusUnit(static_cast<quarn::ecPressureUnit>(value));
    }
    void SetPermeabilityUnit(int value) override
    {
        GetCurrentOptions().SetPermeabilityUnit(static_cast<ecPermeabilityUnit>(value));
    }
    void SetShearResistanceName(int value) override
    {
        GetCurrentOptions().SetShearResistanceName(static_cast<ecShearResistanceName>(value));
    }

    bool IsModified() const override { return GetCurrentDataManager()->IsModified(); }
    void SetModified(bool modified) override { GetCurrentDataManager()->SetModified(modified); }

    // Option values and unused entries of the file, rows and tests the
    // organize registry skipped while the project was read, the test-data
    // entries the test-data registry passed over, the diagrams the graph
    // registry could not read, then the layer records the strata registry
    // left out.
    QStringList GetLoadWarnings() const override
    {
        QStringList warnings = GetCurrentDataManager()->GetLoadWarnings();
        if (const TOrganizeManager* organize = GetCurrentOrganizeManager())
            warnings += organize->GetLoadWarnings();
        if (const TTestDataManager* testData = GetCurrentTestDataManager())
            warnings += testData->GetLoadWarnings();
        if (const TGraphManager* graphs = GetCurrentGraphManager())
            warnings += graphs->GetLoadWarnings();
        if (const TStrataRegistry* strata = GetCurrentDataManager()->GetStrataRegistry())
            warnings += strata->GetLoadWarnings();
        if (const TCalcManager* calc = GetCurrentCalcManager())
            warnings += calc->GetLoadWarnings();
        return warnings;
    }
};

TProjectDocument*& installed()
{
    static TProjectDocument* document = nullptr;
    return document;
}

} // namespace

TProjectDocument& GetCurrentProjectDocument()
{
    static TCurrentDataManagerDocument current;
    return installed() ? *installed() : current;
}

TProjectDocument* SetProjectDocument(TProjectDocument* document)
{
    TProjectDocument* previous = installed();
    installed() = document;
    return previous;
}
