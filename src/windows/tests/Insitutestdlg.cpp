/*
 * Runs the list windows of six in-situ test kinds, chosen by kind number. memberOf gives the class
 * check, the message and the editor of a kind, and windows() keeps one guarded pointer per kind.
 * The public show functions and the windows' close callbacks all end in showKind, which makes,
 * binds, raises or forgets the window. When the grid is filled, BeforeGather first prepares the
 * test for the selected tab; then the indices of the matching rows are collected in dataIndices_
 * and the grid is built from them.
 */
#include "windows/tests/Insitutestdlg.h"

#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Registryseam.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Lugeontest.h"
#include "organize/Permeabilitytest.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"
#include "values/Numeric.h"
#include "windows/tests/Insitutesteditdlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QPointer>
#include <QTabBar>
#include <map>

namespace {

// Test column c stands in grid column c + 1 because of this fixed column.
constexpr int kFixedCols = 1;

// What the shared window class needs to know of a kind. The edit pointer may be null, and
// RunEditor then answers false.
struct TMember {
    const char16_t* wrongMessage;
    bool (*accepts)(organize::TBasicTest*);
    bool (*edit)(QWidget*, organize::TBasicTest*);
};

// Each instance is a plain function that fits the accepts pointer of the table; a null test gives
// false.
template <class T> bool isOf(organize::TBasicTest* test)
{
    return dynamic_cast<T*>(test) != nullptr;
}

const TMember* memberOf(int kind)
{
    static const std::map<int, TMember> members{
        {38,
         {u"与えられたデータはルジオン試験のデータタイプではありません", isOf<organize::TLugeonTest>,
          ShowLugeonTestEditDialog}},
        {45,
         {u"与えられたデータは現場透水試験のデータタイプではありません", isOf<organize::TPermeabilityTest>,
          ShowPermeabilityTestEditDialog}},
        {52,
         {u"与えられたデータは平板載荷試験のデータタイプではありません", isOf<organize::TPlateLoadingTest>,
          ShowPlateLoadingTestEditDialog}},
        {42,
         {u"与えられたデータは孔内載荷試験のデータタイプではありません", isOf<organize::TPoreLoadingTest>,
          ShowPoreLoadingTestEditDialog}},
        {36, {u"与えられたデータは標準貫入試験のデータタイプではありません", isOf<organize::TSpt>, nullptr}},
        {37,
         {u"与えられたデータはPS検層のデータタイプではありません", isOf<organize::TPSLoggingTest>,
          ShowPSLoggingTestEditDialog}},
    };
    // The result points into the static table and stays valid; an unknown kind gives null, which
    // the callers test for.
    const auto it = members.find(kind);
    return it == members.end() ? nullptr : &it->second;
}

std::map<int, QPointer<TTestListDialog>>& windows()
{
    static std::map<int, QPointer<TTestListDialog>> table;
    return table;
}

bool showKind(int kind, QWidget* owner, organize::TBasicTest* test)
{
    // The first use of a kind adds a null entry. References to std::map elements survive later
    // insertions, so opening another kind does not disturb this one.
    QPointer<TTestListDialog>& window = windows()[kind];
    // The close path: the entry is cleared, the window itself is not deleted here, and the next
    // call makes a new one.
    if (!owner && window) {
        window = nullptr;
        return true;
    }
    if (!window) {
        // The kind is captured by value because the callback is kept by the window and called
        // after this function has returned.
        auto forget = [kind](QWidget* o, organize::TBasicTest* t) { return showKind(kind, o, t); };
        if (kind == 36) {
            // The rows are derived again from the records before they show.
            TSptDialog::Rederive(test);
            window = new TSptDialog(owner, forget);
        } else if (kind == 37)
            window = new TPSDialog(owner, forget);
        else
            window = new TInsituTestListDialog(owner, kind, forget);
        // Only a new window is bound to the test; one already open is raised with the test it has.
        window->Setup(test);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

bool testwindows::ShowInsituKind(int kind, QWidget* owner, organize::TBasicTest* test)
{
    return showKind(kind, owner, test);
}

TInsituTestListDialog::TInsituTestListDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, kind, std::move(closeCallback))
{
    // Until a test is bound the caption is the kind's.
    static const std::map<int, const char16_t*> captions{{36, u"標準貫入試験"}, {37, u"PS検層"},
                                                         {38, u"ルジオン試験"}, {42, u"孔内載荷試験"},
                                                         {45, u"現場透水試験"}, {52, u"平板載荷試験"}};
    if (const auto it = captions.find(kind); it != captions.end())
        setWindowTitle(QString::fromUtf16(it->second));
}

TInsituTestListDialog::~TInsituTestListDialog() = default;

bool TInsituTestListDialog::AcceptsTest(organize::TBasicTest* test) const
{
    const TMember* member = memberOf(Kind());
    return member && member->accepts(test);
}

QString TInsituTestListDialog::WrongTestMessage() const
{
    const TMember* member = memberOf(Kind());
    return member ? QString::fromUtf16(member->wrongMessage) : QString();
}

bool TInsituTestListDialog::RunEditor(organize::TBasicTest* test)
{
    const TMember* member = memberOf(Kind());
    return member && member->edit && member->edit(this, test);
}

int32_t TInsituTestListDialog::GetCurrentLayerId() const
{
    const int tab = LayerTabs->currentIndex();
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    // Tab 0 is the whole list, so tab t means layer index t - 1. With three layers, tab 3 gives
    // index 2, while tab 4 has no layer and gives no value. Without a document or strata registry
    // the answer is no value as well.
    if (tab <= 0 || !strata)
        return quarn::NoValueInt;
    const TLayerManager& layers = strata->GetLayerManager();
    if (tab - 1 >= layers.GetLayerCount())
        return quarn::NoValueInt;
    return layers.GetLayer(tab - 1)->GetId();
}

void TInsituTestListDialog::BeforeGather(int) {}

bool TInsituTestListDialog::IsOpenColumn(int gridCol) const
{
    // Nothing of the field permeability list is open.
    return Kind() != 45 && TTestListDialog::IsOpenColumn(gridCol);
}

bool TInsituTestListDialog::IsOpenCell(int gridCol, int gridRow) const
{
    return Kind() != 45 && TTestListDialog::IsOpenCell(gridCol, gridRow);
}

void TInsituTestListDialog::FillGrid()
{
    organize::TBasicTest* test = Test();
    const int tab = LayerTabs->currentIndex();
    // This has to come before the rows are counted, because the PS window switches here which
    // intervals its test delivers.
    BeforeGather(tab);
    const int32_t layerId = GetCurrentLayerId();
    // Rejected rows are listed too (so that their tick can be taken back),
    // also of the kinds whose enabled-row question leaves them out.
    dataIndices_.clear();
    for (int r = 0; r < test->GetDataCount(); ++r) {
        const organize::TBasicData* row = test->GetDataAt(r);
        if (!row || !row->IsEnabled())
            continue;
        // Without a layer each enabled row is taken. With one, if row 1 of four is disabled and
        // row 2 belongs to another layer, the list becomes 0, 3.
        if (layerId == quarn::NoValueInt || test->IsDataOfLayer(r, layerId))
            dataIndices_.push_back(r);
    }
    testwindows::FillGridFromTest(DataSheet, *test, dataIndices_, 0, kFixedCols, fixedRows_);
    // After the fill, the buttons are taken off the rows that have no detail to open. Grid rows
    // that stand for no test row give a negative index and are left alone.
    for (int c = 0; c < test->GetColumnCount(); ++c) {
        if (test->GetColumn(c)->kind != organize::ColumnButton)
            continue;
        for (int r = fixedRows_; r < DataSheet->RowCount(); ++r) {
            const int testRow = TestRowOfGridRow(r);
            if (testRow >= 0 && !RowHasDetail(testRow))
                DataSheet->RemoveButton(c + kFixedCols, r);
        }
    }
    DataSheet->AutoSizeColumns(false, 0);
}

TPSDialog::TPSDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TInsituTestListDialog(owner, 37, std::move(closeCallback))
{
}

void TPSDialog::BeforeGather(int tab)
{
    // The mode follows the tab index, not the layer found for it: a tab beyond the present layers
    // still sets mode 1, although FillGrid then lists all enabled rows.
    if (auto* ps = dynamic_cast<organize::TPSLoggingTest*>(Test()))
        ps->SetLayeredMode(tab > 0 ? 1 : 0);
}

bool ShowLugeonDialog(QWidget* owner, organize::TBasicTest* test)
{
    return showKind(38, owner, test);
}

bool ShowPermeabilityDialog(QWidget* owner, organize::TBasicTest* test)
{
    return showKind(45, owner, test);
}

bool ShowPlateLoadingDialog(QWidget* owner, organize::TBasicTest* test)
{
    return showKind(52, owner, test);
}

bool ShowPoreLoadingDialog(QWidget* owner, organize::TBasicTest* test)
{
    return showKind(42, owner, test);
}

bool ShowPSDialog(QWidget* owner, organize::TBasicTest* test)
{
    return showKind(37, owner, test);
}

TTestListDialog* InsituTestDialogOfKind(int kind)
{
    // Looked up with find, so that asking about a kind adds no entry. The answer is null both for
    // a kind never opened and for a window since forgotten or destroyed.
    const auto it = windows().find(kind);
    return it == windows().end() ? nullptr : it->second.data();
}
