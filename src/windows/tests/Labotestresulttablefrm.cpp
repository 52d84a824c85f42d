/*
 * Shows the laboratory test results of the current document as a grid, with one column for a
 * sample and one block of rows for a display item that the setting turns on. A rebuild runs in a
 * fixed order: the tab picks the samples, the heading rows are laid out, the values are filled in
 * and the columns are sized. Layout and filling walk the same item table separately and share no
 * row map, so both must skip the same hidden items and advance by the same heights. Values come
 * from the test registered under an item's code, matched to a column by sample id. Changing the
 * tab, the grouping mode or the display setting runs the rebuild again.
 */
#include "windows/tests/Labotestresulttablefrm.h"

#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Savesheet.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Columninfo.h"
#include "organize/Labotestsetting.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Filledtabbar.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "values/Numeric.h"
#include "values/Valiant.h"
#include "windows/tests/Labotestresulttablesetupdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

// The fixed columns are group, name, sub-name, symbol and unit, numbered 0 to 4. Sample k
// therefore stands in column 5 + k.
constexpr int kFixedCols = 5;
// Row 0 holds the sample name and row 1 its depth range, so the first item row is 2.
constexpr int kFixedRows = 2;

// The units of a heading: fixed texts, or the ones the options choose. The
// unconfined compression strength is a stress the tests hold in kN/m², not a
// modulus: the modulus unit option does not reach it.
enum class Unit { Text, Density, Permeability };

// One heading is one grid row. An empty name marks the second row of a pair whose first row has
// mergedTwoRows set, since column 1 then belongs to the cell merged from above. The unit text is
// used for Unit::Text alone; the other kinds take theirs from the document options.
struct Heading {
    const char16_t* name;
    const char16_t* subName;
    const char16_t* symbol;
    Unit unitKind;
    const char16_t* unit;
    // Column 1 merged down over this row and the next.
    bool mergedTwoRows = false;
};

// The display items in setting order: group, test code and headings.
struct DisplayItem {
    const char16_t* group;
    // The code finds the test, but a row of that test may carry a different code of its own, which
    // some fillers turn into a method name.
    const char16_t* code;
    std::vector<Heading> headings;
};

// The position in this table is the item number used by the display setting, by kGeneralKeys and,
// less the six general items, by the fillers in FillValues. The number of headings is also the
// height of the item in the grid, so a heading added or removed here needs the same change in its
// filler, or values land beside the wrong heading.
const std::array<DisplayItem, organize::TLaboTestSetting::ItemCount>& displayItems()
{
    static const std::array<DisplayItem, organize::TLaboTestSetting::ItemCount> items{{
        {u"一般", u"A1225", {{u"湿潤密度", u"", u"ρt", Unit::Density, u""}}},
        {u"一般", u"A1225", {{u"乾燥密度", u"", u"ρd", Unit::Density, u""}}},
        {u"一般", u"A1202", {{u"土粒子の密度", u"", u"ρs", Unit::Density, u""}}},
        {u"一般", u"A1203", {{u"自然含水比", u"", u"wn", Unit::Text, u"%"}}},
        {u"一般", u"A1225", {{u"間隙比", u"", u"e", Unit::Text, u""}}},
        {u"一般", u"A1225", {{u"飽和度", u"", u"Sr", Unit::Text, u"%"}}},
        {u"粒度",
         u"A1204",
         {{u"石分(75mm以上)", u"", u"", Unit::Text, u"%"},
          {u"礫分(2～75mm)", u"", u"", Unit::Text, u"%"},
          {u"砂分(0.075～2mm)", u"", u"", Unit::Text, u"%"},
          {u"シルト分(0.005～0.075mm)", u"", u"", Unit::Text, u"%"},
          {u"粘土分(0.005mm未満)", u"", u"", Unit::Text, u"%"},
          {u"最大粒径", u"", u"", Unit::Text, u"mm"},
          {u"均等係数", u"", u"Uc", Unit::Text, u""},
          {u"50%粒径", u"", u"D50", Unit::Text, u"mm"},
          {u"10%粒径", u"", u"D10", Unit::Text, u"mm"}}},
        {u"コンシステンシー特性",
         u"A1205",
         {{u"液性限界", u"", u"wL", Unit::Text, u"%"},
          {u"塑性限界", u"", u"wP", Unit::Text, u"%"},
          {u"塑性指数", u"", u"IP", Unit::Text, u""}}},
        {u"分類",
         u"B0051",
         {{u"地盤材料の分類名", u"", u"", Unit::Text, u""}, {u"分類記号", u"", u"", Unit::Text, u""}}},
        {u"圧密",
         u"A1217",
         {{u"試験方法", u"", u"", Unit::Text, u""},
          {u"圧縮指数", u"", u"Cc", Unit::Text, u""},
          {u"圧密降伏応力", u"", u"Pc", Unit::Text, u"kN/㎡"}}},
        {u"一軸",
         u"A1216",
         {{u"一軸圧縮強さ", u"", u"qL", Unit::Text, u"kN/㎡"},
          {u"破壊ひずみ", u"", u"ε", Unit::Text, u"%"},
          {u"一軸圧縮強さ", u"", u"qL", Unit::Text, u"kN/㎡"},
          {u"破壊ひずみ", u"", u"ε", Unit::Text, u"%"}}},
        {u"せん断",
         u"B0560",
         {{u"試験条件", u"", u"", Unit::Text, u""},
          {u"全応力", u"粘着力", u"c", Unit::Text, u"kN/㎡", true},
          {u"", u"せん断抵抗角", u"φ", Unit::Text, u"度"},
          {u"有効応力", u"粘着力", u"c'", Unit::Text, u"kN/㎡", true},
          {u"", u"せん断抵抗角", u"φ'", Unit::Text, u"度"}}},
        {u"締固め",
         u"A1210",
         {{u"試験方法", u"", u"", Unit::Text, u""},
          {u"最大乾燥密度", u"", u"ρdmax", Unit::Density, u""},
          {u"最適含水比", u"", u"wopt", Unit::Text, u"%"}}},
        {u"CBR",
         u"A1211",
         {{u"試験方法", u"", u"", Unit::Text, u""},
          {u"平均CBR", u"", u"", Unit::Text, u"%"},
          {u"修正CBR", u"締固め度", u"", Unit::Text, u"%", true},
          {u"", u"修正CBR", u"", Unit::Text, u"%"},
          {u"修正CBR", u"締固め度", u"", Unit::Text, u"%", true},
          {u"", u"修正CBR", u"", Unit::Text, u"%"}}},
        {u"コーン指数",
         u"A1228",
         {{u"突固め回数", u"", u"", Unit::Text, u"回/層"}, {u"コーン指数", u"", u"qc", Unit::Text, u"kN/㎡"}}},
        {u"透水",
         u"A1218",
         {{u"試験方法", u"", u"", Unit::Text, u""}, {u"透水係数", u"", u"k", Unit::Permeability, u""}}},
    }};
    return items;
}

// The first six items have one row each and share a single group cell; the items after them have a
// group cell of their own.
constexpr int kGeneralCount = 6;

// Parallel to the first six display items: entry 3, water_content, is read from the test of item
// 3, A1203.
const char16_t* const kGeneralKeys[kGeneralCount] = {u"wet_density",   u"dry_density", u"density",
                                                     u"water_content", u"void_ratio",  u"saturation"};

// Null while there is no current manager. isShown then answers false for each item, so neither
// headings nor values are written for it.
organize::TLaboTestSetting* displaySetting()
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    return registry ? &registry->laboTestSetting : nullptr;
}

bool isShown(int item)
{
    const organize::TLaboTestSetting* setting = displaySetting();
    return setting && setting->GetItem(item).show.GetValue();
}

int rowCountOf(int item)
{
    return static_cast<int>(displayItems()[static_cast<size_t>(item)].headings.size());
}

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A column-index cache per key of an item or group; a key found once is not
// looked up again for later samples.
class TKeyCache {
public:
    // The indices start as NoValueInt, meaning not yet looked up. An index found in one row is
    // reused for the following rows, so one cache must serve one test; the fillers make a new one
    // on each run.
    explicit TKeyCache(std::vector<QString> keys) : keys_(std::move(keys)), indices_(keys_.size(), quarn::NoValueInt) {}

    // LookUpValueIndex for every key: false when one is not in the row.
    bool LookUp(const organize::TBasicData& row)
    {
        for (size_t k = 0; k < keys_.size(); ++k) {
            if (!quarn::IsNoValue(indices_[k]))
                continue;
            const int32_t index = row.FindValueIndex(keys_[k]);
            // Keys found before the missing one stay cached. Text and Value may be called only
            // after a look-up has returned true, because they use the index without checking it.
            if (index < 0)
                return false;
            indices_[k] = index;
        }
        return true;
    }
    // The consistency limits show their non-plastic marker (-1.0) as "NP",
    // as their columns do, never as the number.
    QString Text(const organize::TBasicData& row, size_t k) const
    {
        const QString& key = keys_[k];
        // The marker is tested for these three keys alone, so a -1.0 under another key is still
        // shown as a number.
        if (key == u"liquid_limit" || key == u"plastic_limit" || key == u"plasticity_index") {
            const quarn::TValiant value = row.GetValue(indices_[k]);
            if (!value.IsEmpty() && value.ToDouble() == -1.0)
                return QStringLiteral("NP");
        }
        // A delivered number of a real column shows at least the column's
        // decimals, as the test's list shows it (81.0 beside 41.9).
        const auto* simple = dynamic_cast<const organize::TSimpleData*>(&row);
        // The column's format is reached through the owning test. A row that is not a TSimpleData,
        // or has no owner, falls through to its plain value text.
        if (const organize::TBasicTest* test = simple ? simple->GetOwner() : nullptr) {
            const int32_t c = test->FindColumn(key);
            const organize::TBasicColumnInfo* column = c >= 0 ? test->GetColumn(c) : nullptr;
            const quarn::TValiant value = row.GetValue(indices_[k]);
            // Only fixed decimal values in a real column are reformatted. Values of other types,
            // such as exponentials, and empty ones keep the text the row gives them.
            if (column && column->kind == organize::ColumnReal && !value.IsEmpty() &&
                value.GetType() == static_cast<int32_t>(quarn::ecValiantType::fix_float))
                return column->FormatValue(value);
        }
        return row.GetValueText(indices_[k]);
    }
    quarn::TValiant Value(const organize::TBasicData& row, size_t k) const { return row.GetValue(indices_[k]); }

private:
    // Must stay declared before indices_: members are initialised in declaration order, and the
    // constructor sizes indices_ from keys_ after the parameter has been moved from.
    std::vector<QString> keys_;
    std::vector<int32_t> indices_;
};

// The common walk of a filler: the test's row of each sample with its column;
// a sample without a row is left empty, a missing key stops the item.
void forEachSampleRow(const QString& code, const std::vector<TSampleId*>& samples, TKeyCache& cache,
                      const std::function<void(organize::TBasicData& row, int col)>& fill)
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    // The shared pointer keeps the test alive during the walk, while the map below holds bare
    // pointers to its rows.
    std::shared_ptr<organize::TBasicTest> test = registry ? registry->GetTestByCode(code) : nullptr;
    if (!test)
        return;
    // One map from sample to row per test: a look-up walking the rows for
    // each sample would grow with the square of the document. The first row
    // of a sample wins, as in the test's own look-up.
    std::unordered_map<int32_t, organize::TBasicData*> rowOfSample;
    // A simple test gives direct access to its rows, which makes the map possible. For another
    // kind of test the map stays empty and the test itself is asked for each sample.
    const auto* simple = dynamic_cast<const organize::TSimpleTest*>(test.get());
    if (simple) {
        rowOfSample.reserve(simple->Rows().size());
        for (const auto& row : simple->Rows())
            rowOfSample.emplace(row->GetSampleId(), row.get());
    }
    for (size_t k = 0; k < samples.size(); ++k) {
        organize::TBasicData* row = nullptr;
        if (simple) {
            const auto found = rowOfSample.find(samples[k]->GetId());
            row = found == rowOfSample.end() ? nullptr : found->second;
        } else {
            row = test->FindDataOfSample(samples[k]->GetId());
        }
        if (!row)
            continue;
        if (!cache.LookUp(*row))
            return;
        // The column follows from the sample's place in the list, not from the number of rows
        // found, so a sample without a row leaves a gap and the later ones do not shift left.
        fill(*row, kFixedCols + static_cast<int>(k));
    }
}

// A coefficient the tests hold in m/s, as shown under "cm/秒": the exponent
// moves by two, so the delivered digits stay as they are.
QString centimetresPerSecond(const quarn::TValiant& value)
{
    // An empty value gives an empty cell instead of a zero.
    if (value.IsEmpty())
        return QString();
    if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::exp)) {
        // The value's own decimals and exponent digits are passed on, so its precision is kept:
        // 1.23 with exponent -5 in m/s becomes 1.23 with exponent -3 in cm/s.
        quarn::TExponential shifted = value.ToExponential(value.GetDecimals(), value.GetExponentDigits());
        // A zero is zero in both units and keeps its exponent.
        if (shifted.GetRawValue() != 0)
            shifted.SetExponent(shifted.GetExponent() + 2);
        return shifted.GetText();
    }
    // Values not held as exponentials are converted by number: 0.00002 m/s becomes 0.002 cm/s and
    // is then put in exponential form. The no-value marker and non-finite numbers are stopped
    // first, since multiplying them by 100 would give a meaningless text.
    const double metres = value.ToDouble();
    if (quarn::IsNoValueDouble(metres) || !std::isfinite(metres))
        return QString();
    quarn::TExponential converted(2, 1);
    converted.SetValue(metres * 100.0);
    return converted.GetText();
}

std::vector<QString> keys(std::initializer_list<const char16_t*> list)
{
    std::vector<QString> out;
    for (const char16_t* s : list)
        out.push_back(QString::fromUtf16(s));
    return out;
}

} // namespace

TLaboTestResultTableForm::TLaboTestResultTableForm(QWidget* owner) : QDialog(owner)
{
    // The grid is created in buildForm, so its look can be set only afterwards. The table is still
    // empty after construction; FillTabs must be called before the window is shown.
    buildForm();
    quarn::advstringgrid::SetStandardLook(DataSheet, font());
}

TLaboTestResultTableForm::~TLaboTestResultTableForm()
{
    // The grid is a child widget that Qt deletes after this body has run, so it can still be used
    // here.
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

void TLaboTestResultTableForm::buildForm()
{
    setWindowTitle(QStringLiteral("室内試験結果一覧表"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    resize(753, 574);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FormMainMenu = new QMenuBar(this);
    layout->setMenuBar(FormMainMenu);
    DataSheet = new TAdvStringGrid(this);
    DataSheet->setObjectName(QStringLiteral("DataSheet"));
    layout->addWidget(DataSheet, 1);
    DataTabs = new quarn::platform::TFilledTabBar(this);
    DataTabs->setObjectName(QStringLiteral("DataTabs"));
    DataTabs->setShape(QTabBar::RoundedSouth);
    DataTabs->setExpanding(false);
    DataTabs->setUsesScrollButtons(true);
    layout->addWidget(DataTabs);

    // The grid starts with one column and one row beyond the fixed ones, the same smallest size
    // that BuildItemRows returns to before each rebuild.
    DataSheet->SetColCount(kFixedCols + 1);
    DataSheet->SetRowCount(kFixedRows + 1);
    DataSheet->SetFixedCols(kFixedCols);
    DataSheet->SetFixedRows(kFixedRows);
    // Cells can be edited, but nothing in this form stores an edit in a test, and the next rebuild
    // fills the cells from the tests again.
    DataSheet->SetEditing(true);
    // The rows stand for display items, so moving down from the last one must not add a row.
    DataSheet->Navigation.AppendOnArrowDown = false;
    DataSheet->PrintSettings.FitToPage = true;
    DataSheet->PrintSettings.RepeatFixedCols = true;

    auto action = [this](const QString& caption, void (TLaboTestResultTableForm::*run)()) {
        auto* a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return a;
    };
    mfExport = action(QStringLiteral("ファイルに保存(&S)"), &TLaboTestResultTableForm::mfExportClick);
    mfPrint = action(QStringLiteral("印刷(&P)"), &TLaboTestResultTableForm::mfPrintClick);
    mfClose = action(QStringLiteral("閉じる(&C)"), &TLaboTestResultTableForm::mfCloseClick);
    meCopyAll = action(QStringLiteral("シートをコピー(&C)"), &TLaboTestResultTableForm::meCopyAllClick);
    mtByBorSite = action(QStringLiteral("ボーリング・地点毎"), &TLaboTestResultTableForm::mtByBorSiteClick);
    mtByLayer = action(QStringLiteral("層毎"), &TLaboTestResultTableForm::mtByLayerClick);
    msSetting = action(QStringLiteral("表示設定"), &TLaboTestResultTableForm::msSettingClick);
    mhManual = action(QStringLiteral("マニュアル(&M)"), &TLaboTestResultTableForm::mhManualClick);
    // The group is exclusive, so checking one mode unchecks the other. That is why the rest of the
    // form asks mtByBorSite alone which mode is on.
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    for (QAction* a : {mtByBorSite, mtByLayer}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    // setChecked does not emit triggered, so this sets the starting mode without running FillTabs
    // from the constructor.
    mtByBorSite->setChecked(true);

    mFile = FormMainMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mFile->addAction(mfExport);
    mFile->addAction(mfPrint);
    mFile->addSeparator();
    mFile->addAction(mfClose);
    mEdit = FormMainMenu->addMenu(QStringLiteral("編集(&E)"));
    mEdit->addAction(meCopyAll);
    mTab = FormMainMenu->addMenu(QStringLiteral("タブ(&T)"));
    mTab->addAction(mtByBorSite);
    mTab->addAction(mtByLayer);
    mSetting = FormMainMenu->addMenu(QStringLiteral("設定(&S)"));
    mSetting->addAction(msSetting);
    mHelp = FormMainMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mHelp->addAction(mhManual);

    connect(DataTabs, &QTabBar::currentChanged, this, [this](int) { DataTabsChange(); });
}

void TLaboTestResultTableForm::FillTabs()
{
    {
        // Replacing the tabs and choosing the first one can each emit currentChanged, which would
        // rebuild the table from a half-changed state. The signals are held back within this
        // block, and DataTabsChange is called once after it.
        const QSignalBlocker block(DataTabs);
        // The tab for the whole document comes first and is there even without a document, so
        // index 0 exists. Sites or layers follow in their manager's order, which gatherSamples
        // relies on when it turns tab n into entry n - 1.
        QStringList names{QStringLiteral("全体")};
        TDataManager* document = GetCurrentDataManager();
        if (document && mtByBorSite->isChecked()) {
            if (TProjectSiteManager* sites = document->GetProjectSiteManager())
                for (int i = 0; i < sites->GetSiteCount(); ++i)
                    names.append(sites->GetSite(i)->GetName());
        } else if (document) {
            if (TStrataRegistry* strata = document->GetStrataRegistry()) {
                const TLayerManager& layers = strata->GetLayerManager();
                for (int i = 0; i < layers.GetLayerCount(); ++i)
                    names.append(layers.GetLayer(i)->GetName());
            }
        }
        // The cast holds because buildForm creates DataTabs as a TFilledTabBar.
        static_cast<quarn::platform::TFilledTabBar*>(DataTabs)->SetTabs(names);
        DataTabs->setCurrentIndex(0);
    }
    DataTabsChange();
}

void TLaboTestResultTableForm::gatherSamples(std::vector<TSampleId*>& samples) const
{
    samples.clear();
    TDataManager* document = GetCurrentDataManager();
    TSampleIdManager* registry = document ? document->GetSampleIdManager() : nullptr;
    if (!registry)
        return;
    // Tab 0 takes the samples of the whole document, and so does -1, which Qt returns for a bar
    // without tabs. Tab 3 stands for the site or layer with index 2.
    const int tab = DataTabs->currentIndex();
    bool bySite = true;
    int32_t id = quarn::NoValueInt;
    if (tab > 0) {
        // A tab that no longer stands for a site or layer gathers nothing.
        if (mtByBorSite->isChecked()) {
            TProjectSiteManager* sites = document->GetProjectSiteManager();
            if (!sites || tab - 1 >= sites->GetSiteCount())
                return;
            // The id is compared rather than the index, because a sample refers to its site or
            // layer by id.
            id = sites->GetSite(tab - 1)->GetId();
        } else {
            bySite = false;
            TStrataRegistry* strata = document->GetStrataRegistry();
            if (!strata || tab - 1 >= strata->GetLayerManager().GetLayerCount())
                return;
            id = strata->GetLayerManager().GetLayer(tab - 1)->GetId();
        }
    }
    // The samples keep the registry's order, which becomes the order of the columns. The pointers
    // still belong to the registry.
    for (int i = 0; i < registry->GetSampleCount(); ++i) {
        TSampleId* sample = registry->GetSample(i);
        if (tab > 0 && (bySite ? sample->GetSiteId() : sample->GetLayerId()) != id)
            continue;
        samples.push_back(sample);
    }
}

void TLaboTestResultTableForm::DataTabsChange()
{
    // An open cell editor is closed before the grid beneath it is resized and refilled.
    DataSheet->HideInplaceEdit();
    std::vector<TSampleId*> samples;
    gatherSamples(samples);
    // This must come before FillValues: it sizes the grid, clears the old texts and sets
    // permeabilityCm_, which decides how the permeability values are written.
    BuildItemRows(static_cast<int>(samples.size()));
    FillValues(samples);
    DataSheet->AutoSizeColumns(true, 4);
    // The heading columns keep their widths unless a heading would be cut
    // (each step sees the columns left of it final).
    const int widths[] = {64, 72, 84, 50};
    for (int c = 1; c <= 4; ++c)
        DataSheet->AutoSizeColumnRange(c, c, 0, widths[c - 1]);
}

void TLaboTestResultTableForm::MergeHeadingAcross(int row, int count)
{
    DataSheet->MergeCells(1, row, count, 1);
}

// Writes one heading row and moves row on to the next. A name without a sub-name spreads to the
// right over the columns left unused: two columns when there is a symbol, three when there is only
// a unit, four when there is neither. So 湿潤密度 covers columns 1 and 2 beside its symbol, 石分 covers
// 1 to 3 beside its unit, and 分類記号 covers 1 to 4.
void TLaboTestResultTableForm::SetItemHeading(int& row, const QString& name, const QString& subName,
                                              const QString& symbol, const QString& unit)
{
    if (name.isEmpty()) {
        // Column 1 is left alone here, as it is covered by the merged cell that began one row
        // above.
        DataSheet->SetCells(2, row, subName);
    } else {
        DataSheet->SetCells(1, row, name);
        if (subName.isEmpty())
            MergeHeadingAcross(row, !symbol.isEmpty() ? 2 : !unit.isEmpty() ? 3 : 4);
        else
            DataSheet->SetCells(2, row, subName);
    }
    if (!symbol.isEmpty())
        DataSheet->SetCells(3, row, symbol);
    if (!unit.isEmpty())
        DataSheet->SetCells(4, row, unit);
    ++row;
}

int TLaboTestResultTableForm::BuildItemRows(int sampleCount)
{
    // The height is counted before anything is written. With all the items of the table shown it
    // is 2 fixed rows, 6 general rows and 39 others, 47 in all.
    int rows = kFixedRows;
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i)
        if (isShown(i))
            rows += rowCountOf(i);
    // Clear the whole grid: texts and merges of every cell.
    DataSheet->SetRowCount(kFixedRows + 1);
    // Shrinking first leaves 6 columns by 3 rows for the loop below to split and empty, however
    // large the last table was.
    DataSheet->SetColCount(kFixedCols + 1);
    for (int c = 0; c < DataSheet->ColCount(); ++c)
        for (int r = 0; r < DataSheet->RowCount(); ++r) {
            DataSheet->SplitCells(c, r);
            DataSheet->SetCells(c, r, QString());
        }
    // With no samples one empty data column is kept, so the grid still has a column beyond the
    // fixed ones.
    DataSheet->SetColCount(kFixedCols + std::max(1, sampleCount));
    DataSheet->SetRowCount(rows);

    TDataManager* document = GetCurrentDataManager();
    // Without a document both tests are false, and the headings fall back to Mg/㎥ and cm/秒.
    const bool gcm3 = document && document->GetOptions().GetDensityUnit() == quarn::ecDensityUnit::g_cm3;
    const bool meter = document && document->GetOptions().GetPermeabilityUnit() == ecPermeabilityUnit::meter;
    densityUnit_ = gcm3 ? QStringLiteral("g/c㎥") : QStringLiteral("Mg/㎥");
    permeabilityCm_ = !meter;
    permeabilityUnit_ = meter ? QStringLiteral("m/秒") : QStringLiteral("cm/秒");

    DataSheet->SetCells(0, 0, QStringLiteral("試料番号"));
    DataSheet->MergeCells(0, 0, kFixedCols, 1);
    DataSheet->SetCells(0, 1, QStringLiteral("深度(GL-m)"));
    DataSheet->MergeCells(0, 1, kFixedCols, 1);

    auto unitText = [this](const Heading& h) {
        switch (h.unitKind) {
        case Unit::Density:
            return densityUnit_;
        case Unit::Permeability:
            return permeabilityUnit_;
        case Unit::Text:
            break;
        }
        return text(h.unit);
    };
    int row = kFixedRows;
    int generalShown = 0;
    // The shared group cell must span just the general items that are shown: with four of the six
    // on, it covers rows 2 to 5.
    for (int i = 0; i < kGeneralCount; ++i)
        generalShown += isShown(i) ? 1 : 0;
    if (generalShown > 0) {
        DataSheet->SetCells(0, row, text(displayItems()[0].group));
        DataSheet->MergeCells(0, row, 1, generalShown);
    }
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        if (!isShown(i))
            continue;
        const DisplayItem& item = displayItems()[static_cast<size_t>(i)];
        if (i >= kGeneralCount) {
            DataSheet->SetCells(0, row, text(item.group));
            DataSheet->MergeCells(0, row, 1, rowCountOf(i));
        }
        for (const Heading& h : item.headings) {
            // SetItemHeading advances row, so the starting row is kept for the merge that follows
            // it.
            const int at = row;
            SetItemHeading(row, text(h.name), text(h.subName), text(h.symbol), unitText(h));
            if (h.mergedTwoRows)
                DataSheet->MergeCells(1, at, 1, 2);
        }
    }
    return rows;
}

void TLaboTestResultTableForm::FillValues(const std::vector<TSampleId*>& samples)
{
    for (size_t k = 0; k < samples.size(); ++k) {
        const int col = kFixedCols + static_cast<int>(k);
        DataSheet->SetCells(col, 0, samples[k]->GetSampleName());
        DataSheet->SetCells(
            col, 1, samples[k]->GetStDepth().GetText() + QStringLiteral("～") + samples[k]->GetEdDepth().GetText());
    }
    // From here row must move exactly as it did in BuildItemRows, since nothing else ties a value
    // to its heading.
    int row = kFixedRows;
    auto put = [this](int col, int r, const QString& value) { DataSheet->SetCells(col, r, value); };
    for (int i = 0; i < kGeneralCount; ++i) {
        if (!isShown(i))
            continue;
        // FillSingleItem
        TKeyCache cache(keys({kGeneralKeys[i]}));
        const int at = row;
        // Each general item looks up its own test, so a sample can have a water content from one
        // test and a density from another, and a test that is absent leaves only its own row
        // empty.
        forEachSampleRow(text(displayItems()[static_cast<size_t>(i)].code), samples, cache,
                         [&](organize::TBasicData& data, int col) { put(col, at, cache.Text(data, 0)); });
        ++row;
    }
    // The fillers of the other items, each from the item's first row; the
    // row advances by the item's height whether or not anything was found.
    auto plain = [&](std::initializer_list<const char16_t*> list) {
        // Copies the keys into the returned filler, because the list passed in does not outlive
        // the call. The samples and put are captured by reference, so a filler must not be kept
        // beyond FillValues.
        return [&, ks = keys(list)](const QString& code, int at) {
            TKeyCache cache(ks);
            forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
                for (size_t k = 0; k < ks.size(); ++k)
                    put(col, at + static_cast<int>(k), cache.Text(data, k));
            });
        };
    };
    using Filler = std::function<void(const QString& code, int at)>;
    const Filler fillParticleSize = [&](const QString& code, int at) {
        TKeyCache cache(keys({u"stone", u"gravel", u"sand", u"silt", u"clay", u"max_size", u"uc", u"D50", u"D10"}));
        forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
            // Silt and clay, keys 3 and 4, are held back because they may have to give way to one
            // total; the other seven go straight to their rows.
            for (size_t k = 0; k < 9; ++k)
                if (k != 3 && k != 4)
                    put(col, at + static_cast<int>(k), cache.Text(data, k));
            // The silt text alone decides: when it is present both fractions are written, even if
            // the clay text is empty.
            const QString silt = cache.Text(data, 3);
            if (!silt.isEmpty()) {
                put(col, at + 3, silt);
                put(col, at + 4, cache.Text(data, 4));
                return;
            }
            // Fines given as one total: one cell over silt and clay.
            DataSheet->MergeCells(col, at + 3, 1, 2);
            // Looked up apart from the cache because it is optional: a missing key in the cache
            // would end the walk for the samples still to come, while here it just leaves the
            // merged cell empty.
            const int32_t fine = data.FindValueIndex(QStringLiteral("fine_pc"));
            put(col, at + 3, fine >= 0 ? data.GetValueText(fine) : QString());
        });
    };
    const Filler fillConsolidation = [&](const QString& code, int at) {
        TKeyCache cache(keys({u"compression_index", u"compression_yield_stress"}));
        forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
            // The method is told from the row's own code, not from the code used to find the test;
            // a code other than A1217 gets the second text.
            put(col, at,
                data.GetCode() == QStringLiteral("A1217") ? QStringLiteral("段階載荷")
                                                          : QStringLiteral("定ひずみ速度載荷"));
            put(col, at + 1, cache.Text(data, 0));
            put(col, at + 2, cache.Text(data, 1));
        });
    };
    const Filler fillUniaxial = [&](const QString& code, int at) {
        TKeyCache cache(keys({u"unconfined_compression_strength", u"failure_strain"}));
        forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
            // A row with at most one line fills the first pair of strength and strain, and the
            // second pair stays empty.
            if (data.GetRowCount() <= 1) {
                put(col, at, cache.Text(data, 0));
                put(col, at + 1, cache.Text(data, 1));
                return;
            }
            // Reading a line selects it; the row's own selection is put back.
            const int line = data.GetSubLine();
            for (int l = 0; l < 2; ++l) {
                data.SetSubLine(l);
                put(col, at + 2 * l, cache.Text(data, 0));
                put(col, at + 2 * l + 1, cache.Text(data, 1));
            }
            data.SetSubLine(line);
        });
    };
    const Filler fillShear = [&](const QString& code, int at) {
        // The order of the keys carries meaning: four for total stress, then four for effective
        // stress, and in each four the regular compression pair before the over compression pair.
        TKeyCache cache(keys({u"total_stress_regular_compression_c", u"total_stress_regular_compression_f",
                              u"total_stress_over_compression_c", u"total_stress_over_compression_f",
                              u"effective_stress_regular_compression_c", u"effective_stress_regular_compression_f",
                              u"effective_stress_over_compression_c", u"effective_stress_over_compression_f"}));
        forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
            // A code outside the three below leaves the condition empty, while the strengths are
            // still written.
            const QString rowCode = data.GetCode();
            QString condition;
            if (rowCode == QStringLiteral("B0560"))
                condition = QStringLiteral("圧密定体積一面せん断");
            else if (rowCode == QStringLiteral("B0561"))
                condition = QStringLiteral("圧密定圧一面せん断");
            else if (rowCode == QStringLiteral("B0551"))
                condition = QStringLiteral("中空円筒供試体によるねじりせん断");
            put(col, at, condition);
            for (size_t pair = 0; pair < 2; ++pair) {
                const size_t base = pair * 4;
                // Falls back to the over compression pair when the regular cohesion is empty.
                // Cohesion and angle are taken from the same pair and never mixed: for effective
                // stress base is 4, so an empty text there selects keys 6 and 7, written to rows
                // at + 3 and at + 4.
                const size_t chosen = cache.Text(data, base).isEmpty() ? base + 2 : base;
                put(col, at + 1 + 2 * static_cast<int>(pair), cache.Text(data, chosen));
                put(col, at + 2 + 2 * static_cast<int>(pair), cache.Text(data, chosen + 1));
            }
        });
    };
    const Filler fillPermeability = [&](const QString& code, int at) {
        TKeyCache cache(keys({u"permeability"}));
        forEachSampleRow(code, samples, cache, [&](organize::TBasicData& data, int col) {
            put(col, at,
                data.GetCode() == QStringLiteral("A1218") ? QStringLiteral("土の透水試験") : QStringLiteral("不明"));
            // The choice follows the unit BuildItemRows wrote in the heading, so number and unit
            // agree. In m/秒 the value is shown as the test holds it.
            put(col, at + 1, permeabilityCm_ ? centimetresPerSecond(cache.Value(data, 0)) : cache.Text(data, 0));
        });
    };
    // In the order of the display items after the general ones. An extra entry would not compile,
    // but a missing one would leave an empty function at the end, which throws when it is called.
    const Filler fillers[organize::TLaboTestSetting::ItemCount - kGeneralCount] = {
        fillParticleSize,
        plain({u"liquid_limit", u"plastic_limit", u"plasticity_index"}),
        plain({u"ground_material_class", u"classification_symbol"}),
        fillConsolidation,
        fillUniaxial,
        fillShear,
        plain({u"test_method", u"max_dry_density", u"optimum moisture content"}),
        plain({u"room_cbr_test_method", u"room_CBR", u"room_compactness1", u"room_fix_cbr1", u"room_compactness2",
               u"room_fic_cbr2"}),
        plain({u"tanpings", u"cone_index"}),
        fillPermeability,
    };
    for (int i = kGeneralCount; i < organize::TLaboTestSetting::ItemCount; ++i) {
        if (!isShown(i))
            continue;
        fillers[i - kGeneralCount](text(displayItems()[static_cast<size_t>(i)].code), row);
        // The same height as in BuildItemRows, taken from the headings and not from what the
        // filler wrote.
        row += rowCountOf(i);
    }
}

void TLaboTestResultTableForm::mfExportClick()
{
    QString path;
    // Returns before anything is written when the user cancels. Only the path is handed on to the
    // saving call, not the filter that was chosen.
    if (!quarn::platform::messageService().askSaveFileName(
            QString(),
            QStringLiteral("CSVファイル(*.CSV)|*.CSV|Excelファイル(*.xlsx)|*.xlsx|htmlファイル(*.html)|*.html|"
                           "テキストファイル(*.txt)|*.txt"),
            QStringLiteral("csv"), path))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SaveGridToFile(path, DataSheet);
    QGuiApplication::restoreOverrideCursor();
}

void TLaboTestResultTableForm::mfPrintClick()
{
    DataSheet->PrintPreview();
}

void TLaboTestResultTableForm::mfCloseClick()
{
    close();
}

void TLaboTestResultTableForm::meCopyAllClick()
{
    // Runs from the first cell after the fixed ones to the last cell. The corners are inclusive
    // indices, hence the minus one.
    TGridRect range{kFixedCols, kFixedRows, DataSheet->ColCount() - 1, DataSheet->RowCount() - 1};
    if (!quarn::advstringgrid::CopySelectionToClipboard(*DataSheet, true, &range))
        quarn::platform::messageService().showMessage(QStringLiteral("クリップボードへのコピーに失敗しました"));
}

void TLaboTestResultTableForm::mtByBorSiteClick()
{
    // Already done by a menu click, but needed when this is called directly, since FillTabs reads
    // the mode from the check mark. It does not emit triggered, so the handler does not run twice.
    mtByBorSite->setChecked(true);
    FillTabs();
}

void TLaboTestResultTableForm::mtByLayerClick()
{
    mtByLayer->setChecked(true);
    FillTabs();
}

void TLaboTestResultTableForm::msSettingClick()
{
    DataSheet->HideInplaceEdit();
    ShowLaboTestResultTableSetup(this);
    // The setting may have changed which items are shown, so the rows are built again. The tabs do
    // not depend on it, and the current one stays selected.
    DataTabsChange();
}

void TLaboTestResultTableForm::mhManualClick()
{
    OpenManual(1);
}

bool ShowLaboTestResultTable(QWidget* owner)
{
    TLaboTestResultTableForm form(owner);
    // Fills the tabs and, through them, the table before the window opens. Without a document the
    // window still opens, with the first tab alone and no samples.
    form.FillTabs();
    quarn::platform::execModal(form);
    return true;
}
