#pragma once
// The main window's view of the current document: the project-file calls, the
// path, the options that the global-setting dialog edits, the mark of unsaved
// changes and the warnings of the last read. The program works through it on
// the current TDataManager; tests install a document of their own.

#include <QString>
#include <QStringList>

// The options by their stored values (TDocumentOptions).
struct TProjectOptionValues {
    int compliantStandard = 1; // 0 other, 1 construction ... 5 railroad
    int roundMethod = 0;       // 0 round half up, 1 round down, 2 round up
    bool sptLengthMm = true;
    int densityUnit = 0;            // 0 Mg/m^3, 1 g/cm^3
    int deformationModulusUnit = 1; // 0 kN/m^2, 1 MN/m^2
    int permeabilityUnit = 2;       // 0 automatic, 1 centimeter, 2 meter
    int shearResistanceName = 0;    // 0 shear resistance angle, 1 inner friction angle

    bool operator==(const TProjectOptionValues&) const = default;
};

class TProjectDocument {
public:
    virtual ~TProjectDocument();

    // A failure leaves the document as it was.
    virtual bool Open(const QString& path) = 0;
    // On success the document keeps the path.
    virtual bool SaveToFile(const QString& path) = 0;
    // After a SaveToFile that failed: why, in the user's words, when the
    // document knows; empty otherwise.
    virtual QString GetSaveFailure() const { return {}; }
    // An empty project with the options reset; the path becomes empty.
    virtual bool Clear() = 0;
    virtual QString GetPath() const = 0;

    virtual TProjectOptionValues GetOptions() const = 0;
    // The standard is stored directly, the others through the options'
    // setters.
    virtual void SetCompliantStandard(int value) = 0;
    virtual void SetRoundMethod(int value) = 0;
    virtual void SetSptLengthMm(bool value) = 0;
    virtual void SetDensityUnit(int value) = 0;
    virtual void SetDeformationModulusUnit(int value) = 0;
    virtual void SetPermeabilityUnit(int value) = 0;
    virtual void SetShearResistanceName(int value) = 0;

    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;

    // What the organize and test-data registries reported while the last
    // project was read; shown in one message after an open.
    virtual QStringList GetLoadWarnings() const = 0;
};

// The installed document, or the one over GetCurrentDataManager.
TProjectDocument& GetCurrentProjectDocument();
// Installs a document (not owned); null puts the current TDataManager back.
// Returns the previous one (null for the TDataManager).
TProjectDocument* SetProjectDocument(TProjectDocument* document);
