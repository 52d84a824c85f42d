// The in-situ road on real deliveries: a BORING folder taken in, the SPT
// list opened, one row's "棄却" ticked through the grid and another row's
// first step rejected in "詳細", saved and opened again; Cancel in "N値設定"
// saves nothing new; the borehole loading, field permeability, PS and
// Lugeon lists show rows. Skips without the delivered data.

#include "Testwindowstestsupport.h"

#include "app/takein/Takeininstall.h"
#include "common/Savedentries.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Columninfo.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Testwindowhooks.h"
#include "platform/Messageservice.h"
#include "values/Depthrecord.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Insitutesteditdlg.h"
#include "windows/tests/Sptdetaildlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Sptsetupdlg.h"
#include "windows/tests/Testeditdlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <map>

namespace wintest {
namespace {

class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

std::map<QString, QByteArray> archiveEntries(const QString& path)
{
    QStringList unread;
    std::map<QString, QByteArray> entries = testsupport::SavedEntries(path, &unread);
    for (const QString& name : unread)
        ADD_FAILURE() << name.toStdString();
    return entries;
}

int columnOf(const organize::TBasicTest& test, const QString& key, int32_t kind = -1)
{
    for (int c = 0; c < test.GetColumnCount(); ++c)
        if ((kind < 0 && test.GetColumn(c)->key == key) || (kind >= 0 && test.GetColumn(c)->kind == kind))
            return c;
    return -1;
}

class InsituRealDataTest : public TestWindowsTest {
protected:
    void SetUp() override { takein::InstallTakeIn(); }
    bool Import(const QString& realData, const char* delivery)
    {
        const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") +
                              QString::fromLatin1(delivery) + QStringLiteral("/BORING.XML");
        YesService yes;
        quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
        const bool imported = document()->ImportBoringFolder(index);
        quarn::platform::setMessageService(previous);
        return imported;
    }
};

TEST_F(InsituRealDataTest, ATickAndARejectedStepAreSavedAndTheOtherListsShowRows)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000230651401952"));
    document()->SetModified(false);
    auto* spt =
        dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1219")).get());
    ASSERT_NE(spt, nullptr);
    EXPECT_EQ(spt->GetTestDataCount(), 35 + 29 + 33);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    TTestListDialog* list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("標準貫入試験"));
    // Opening on unchanged records marks nothing.
    EXPECT_FALSE(document()->IsModified());
    ASSERT_GE(list->DataIndices().size(), 2u);
    list->activateWindow();
    (void)QTest::qWaitForWindowActive(list);

    const int reject = columnOf(*spt, QStringLiteral("reject"));
    const int button = columnOf(*spt, QString(), organize::ColumnButton);
    ASSERT_GE(reject, 0);
    ASSERT_GE(button, 0);
    const int ticked = list->DataIndices()[0];
    const int stepped = list->DataIndices()[1];
    ClickCell(list->DataSheet, reject + 1, 1);
    EXPECT_TRUE(spt->GetCheckCell(reject, ticked));
    runner.script([](QDialog& dialog) {
        auto& d = dynamic_cast<TSptDetailDialog&>(dialog);
        d.show();
        if (d.DetailSheet->RowCount() > 1)
            ClickCell(d.DetailSheet, 2, 1);
        d.CloseButton->click();
        return d.result();
    });
    list->DataSheet->OnButtonClick(list->DataSheet, button + 1, 2);
    const int32_t record = spt->GetSptData(stepped)->GetOrgTestId();
    ASSERT_NE(spt->FindTestData(record), nullptr);
    EXPECT_TRUE(spt->FindTestData(record)->GetDetail(0).reject.GetValue());
    const QString nText = spt->GetSptData(stepped)->GetNValueText();
    list->mfCloseClick();
    Settle();
    EXPECT_TRUE(document()->IsModified());

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1219")).get());
    ASSERT_NE(spt, nullptr);
    ASSERT_GT(spt->GetDataCount(), stepped);
    EXPECT_TRUE(spt->GetCheckCell(reject, ticked));
    ASSERT_NE(spt->FindTestData(record), nullptr);
    EXPECT_TRUE(spt->FindTestData(record)->GetDetail(0).reject.GetValue());
    EXPECT_EQ(spt->GetSptData(stepped)->GetNValueText(), nText);

    // Cancel in "N値設定", then a save: nothing new.
    const QString before = dir.filePath(QStringLiteral("before.gxr"));
    const QString after = dir.filePath(QStringLiteral("after.gxr"));
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    auto* sptList = dynamic_cast<TSptDialog*>(InsituTestDialogOfKind(36));
    ASSERT_NE(sptList, nullptr);
    ASSERT_TRUE(document()->SaveToFile(before));
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TSptSetupDialog&>(dialog);
        setup.UnitRadios->button(1)->click();
        setup.CancelButton->click();
        return setup.result();
    });
    sptList->msSetup->trigger();
    ASSERT_TRUE(document()->SaveToFile(after));
    const auto first = archiveEntries(before);
    const auto second = archiveEntries(after);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, content] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name.toStdString();
        EXPECT_EQ(it->second, content) << name.toStdString();
    }
    sptList->close();
    Settle();

    for (const auto& [code, folded] : {std::pair{u"B1531", 42}, std::pair{u"B1314", 45}}) {
        organize::TBasicTest* test = GetCurrentOrganizeManager()->GetTestByCode(QString::fromUtf16(code)).get();
        ASSERT_NE(test, nullptr);
        ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
        ASSERT_NE(InsituTestDialogOfKind(folded), nullptr);
        EXPECT_FALSE(InsituTestDialogOfKind(folded)->DataIndices().empty());
        InsituTestDialogOfKind(folded)->close();
        Settle();
    }
}

// 18000210542031650's BV-3 and BV-4 sheets each evaluate by two methods: the
// field permeability list shows a line for each, with its coefficient and
// water level.
TEST_F(InsituRealDataTest, ThePermeabilityListShowsEveryMethodBlockOfASheet)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000210542031650"));
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B1314")).get();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TTestListDialog* list = InsituTestDialogOfKind(45);
    ASSERT_NE(list, nullptr);
    const int site = columnOf(*test, QStringLiteral("site"));
    const int top = columnOf(*test, QStringLiteral("st_depth"));
    const int level = columnOf(*test, QStringLiteral("eq_waterlevel"));
    const int coefficient = columnOf(*test, QStringLiteral("permeability"));
    const int method = columnOf(*test, QStringLiteral("test_method"));
    ASSERT_GE(site, 0);
    ASSERT_GE(top, 0);
    ASSERT_GE(level, 0);
    ASSERT_GE(coefficient, 0);
    ASSERT_GE(method, 0);
    QStringList shown;
    for (int row = 1; row <= static_cast<int>(list->DataIndices().size()); ++row) {
        shown << QStringList{list->DataSheet->Cells(site + 1, row), list->DataSheet->Cells(top + 1, row),
                             list->DataSheet->Cells(coefficient + 1, row), list->DataSheet->Cells(level + 1, row),
                             list->DataSheet->Cells(method + 1, row)}
                     .join(u' ');
    }
    // Each line names its block, so that the two of one interval are told apart.
    for (const char* line : {"BV-3 4.00 6.41E-06 0.400 単孔を利用した透水試験(直線勾配法)",
                             "BV-3 3.00 1.86E-04 1.050 単孔を利用した透水試験(定常試験)",
                             "BV-4 3.00 2.16E-05 0.900 単孔を利用した透水試験(直線勾配法)",
                             "BV-4 3.00 1.89E-04 1.050 単孔を利用した透水試験(定常試験)"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(shown.join(u'\n'));
    list->close();
    Settle();
}

// The SPT row elements of a saved project, each with its depth range.
struct SavedSptRow {
    double top;
    double bottom;
    QByteArray bytes;
};
std::vector<SavedSptRow> savedSptRows(const std::map<QString, QByteArray>& entries)
{
    std::vector<SavedSptRow> rows;
    static const QRegularExpression element(QStringLiteral("<spt_data>.*?</spt_data>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression top(QStringLiteral("<st_depth>([^<]*)</st_depth>"));
    static const QRegularExpression bottom(QStringLiteral("<ed_depth>([^<]*)</ed_depth>"));
    for (const auto& [name, content] : entries) {
        const QString text = QString::fromUtf8(content);
        if (!text.contains(u"<spt_data>"))
            continue;
        for (auto it = element.globalMatch(text); it.hasNext();) {
            const QString row = it.next().captured(0);
            rows.push_back(
                {top.match(row).captured(1).toDouble(), bottom.match(row).captured(1).toDouble(), row.toUtf8()});
        }
    }
    return rows;
}

// A layer change that divides an SPT record anew hands what was written on
// the rows it drops to the new rows over them: the remark typed into "備考"
// and the comment typed in "詳細", kept after a save; a later change that
// leaves the rows alone changes none of their saved bytes.
TEST_F(InsituRealDataTest, CommentsOfSptRowsMergedByALayerChangeAreKept)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000103101301603"));
    auto sptOf = [] {
        return dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1219")).get());
    };
    organize::TSpt* spt = sptOf();
    ASSERT_NE(spt, nullptr);
    auto rowAt = [](organize::TSpt* test, const char* top, const char* bottom) {
        for (int i = 0; i < test->GetDataCount(); ++i) {
            const organize::TSptData* row = test->GetSptData(i);
            if (row->GetStDepth().GetText() == QLatin1String(top) &&
                row->GetEdDepth().GetText() == QLatin1String(bottom))
                return i;
        }
        return -1;
    };
    const int upper = rowAt(spt, "1.15", "1.40");
    const int lower = rowAt(spt, "1.40", "1.45");
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    const int32_t record = spt->GetSptData(upper)->GetOrgTestId();
    ASSERT_EQ(spt->GetSptData(lower)->GetOrgTestId(), record);

    // "備考" typed on both rows, the comment in "詳細" on the upper one.
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    TTestListDialog* list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    (void)QTest::qWaitForWindowActive(list);
    const int comment = columnOf(*spt, QStringLiteral("comment"));
    const int button = columnOf(*spt, QString(), organize::ColumnButton);
    ASSERT_GE(comment, 0);
    ASSERT_GE(button, 0);
    auto gridRowOf = [&list](int dataIndex) {
        const std::vector<int>& indices = list->DataIndices();
        const auto it = std::find(indices.begin(), indices.end(), dataIndex);
        return it == indices.end() ? -1 : static_cast<int>(it - indices.begin()) + 1;
    };
    ASSERT_GT(gridRowOf(upper), 0);
    ASSERT_GT(gridRowOf(lower), 0);
    TypeIntoCell(list->DataSheet, comment + 1, gridRowOf(upper), QStringLiteral("upper"));
    TypeIntoCell(list->DataSheet, comment + 1, gridRowOf(lower), QStringLiteral("lower"));
    runner.script([](QDialog& dialog) {
        auto& d = dynamic_cast<TSptDetailDialog&>(dialog);
        d.show();
        d.CommentEdit->setFocus();
        QTest::keyClicks(d.CommentEdit, QStringLiteral("memo"));
        d.CloseButton->click();
        return d.result();
    });
    list->DataSheet->OnButtonClick(list->DataSheet, button + 1, gridRowOf(upper));
    ASSERT_EQ(spt->GetSptData(upper)->GetComment(), QStringLiteral("upper"));
    ASSERT_EQ(spt->GetSptData(upper)->GetCorrectComment(), QStringLiteral("memo"));
    list->mfCloseClick();
    Settle();

    // Layers that put 1.15-1.45 wholly in one.
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    const int32_t siteId = spt->FindTestData(record)->GetSiteId();
    TSite* site = sites->FindSite(siteId);
    ASSERT_NE(site, nullptr);
    auto bounds = [](const std::vector<std::pair<const char*, double>>& layers) {
        std::vector<quarn::TDepthIntObject> records;
        for (const auto& [name, lower] : layers) {
            quarn::TDepthIntObject bound;
            bound.Value =
                GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QString::fromLatin1(name))->GetId();
            bound.Depth = quarn::TDepth(lower);
            records.push_back(bound);
        }
        return records;
    };
    ASSERT_TRUE(site->SetLayerDepths(bounds({{"L1", 3.0}, {"L2", 100.0}})));
    const int merged = rowAt(spt, "1.15", "1.45");
    ASSERT_GE(merged, 0);
    EXPECT_EQ(rowAt(spt, "1.15", "1.40"), -1);
    EXPECT_EQ(spt->GetSptData(merged)->GetComment(), QStringLiteral("upper、lower"));
    EXPECT_EQ(spt->GetSptData(merged)->GetCorrectComment(), QStringLiteral("memo"));

    // The list shows it; so does the project opened again.
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(gridRowOf(merged), 0);
    EXPECT_EQ(list->DataSheet->Cells(comment + 1, gridRowOf(merged)), QStringLiteral("upper、lower"));
    list->close();
    Settle();
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("merged.gxr"));
    ASSERT_TRUE(document()->SaveToFile(before));
    document()->Clear();
    ASSERT_TRUE(document()->Open(before));
    spt = sptOf();
    ASSERT_NE(spt, nullptr);
    const int reopened = rowAt(spt, "1.15", "1.45");
    ASSERT_GE(reopened, 0);
    EXPECT_EQ(spt->GetSptData(reopened)->GetComment(), QStringLiteral("upper、lower"));
    EXPECT_EQ(spt->GetSptData(reopened)->GetCorrectComment(), QStringLiteral("memo"));

    // The first boundary moved from 3.00 to 3.50: the rows above 3.00 and
    // below 3.50 are saved byte for byte as they were.
    // A load numbers the ids anew: the bytes are compared between two saves
    // of the project as opened.
    const QString opened = dir.filePath(QStringLiteral("opened.gxr"));
    ASSERT_TRUE(document()->SaveToFile(opened));
    site = GetCurrentProjectSiteManager()->FindSite(siteId);
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(site->SetLayerDepths(bounds({{"L1", 3.5}, {"L2", 100.0}})));
    EXPECT_EQ(spt->GetSptData(rowAt(spt, "1.15", "1.45"))->GetComment(), QStringLiteral("upper、lower"));
    const QString after = dir.filePath(QStringLiteral("moved.gxr"));
    ASSERT_TRUE(document()->SaveToFile(after));
    const std::vector<SavedSptRow> first = savedSptRows(archiveEntries(opened));
    const std::vector<SavedSptRow> second = savedSptRows(archiveEntries(after));
    ASSERT_FALSE(first.empty());
    QSet<QByteArray> kept;
    for (const SavedSptRow& row : second)
        kept.insert(row.bytes);
    int untouched = 0;
    for (const SavedSptRow& row : first) {
        if (row.bottom <= 3.0 + 1e-9 || row.top >= 3.5 - 1e-9) {
            ++untouched;
            EXPECT_TRUE(kept.contains(row.bytes)) << row.top << "-" << row.bottom;
        }
    }
    EXPECT_GT(untouched, 1);
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const SavedSptRow& row) {
        return row.bytes.contains("upper、lower") && row.bytes.contains("memo");
    }));
}

TEST_F(InsituRealDataTest, ThePsListShowsPAndSAndTheLugeonListRows)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000473001900001"));
    organize::TBasicTest* ps = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B1122")).get();
    ASSERT_NE(ps, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), ps));
    TTestListDialog* list = InsituTestDialogOfKind(37);
    ASSERT_NE(list, nullptr);
    const int type = columnOf(*ps, QStringLiteral("ps_type"));
    ASSERT_GE(type, 0);
    QSet<QString> kinds;
    for (int r = 1; r < list->DataSheet->RowCount(); ++r)
        kinds.insert(list->DataSheet->Cells(type + 1, r));
    EXPECT_TRUE(kinds.contains(QStringLiteral("P波"))) << kinds.values().join(u',').toStdString();
    EXPECT_TRUE(kinds.contains(QStringLiteral("S波")));
    list->close();
    Settle();

    document()->Clear();
    ASSERT_TRUE(Import(realData, "18000234650901407"));
    organize::TBasicTest* lugeon = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B1323")).get();
    ASSERT_NE(lugeon, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), lugeon));
    ASSERT_NE(InsituTestDialogOfKind(38), nullptr);
    EXPECT_FALSE(InsituTestDialogOfKind(38)->DataIndices().empty());
}

// The texts of every element of the name in the delivery's files, as
// written (trimmed), read apart from the program's readers.
QStringList DeliveredTexts(const QString& folder, const QStringList& files, const QString& name)
{
    QStringList texts;
    const QRegularExpression element(u'<' + name + QStringLiteral(">([^<]*)</") + name + u'>');
    for (const QString& file : files) {
        QFile in(folder + u'/' + file);
        if (!in.open(QIODevice::ReadOnly))
            ADD_FAILURE() << file.toStdString();
        const QString text = QString::fromUtf8(in.readAll());
        for (auto it = element.globalMatch(text); it.hasNext();)
            texts << it.next().captured(1).trimmed();
    }
    texts.sort();
    return texts;
}

// The texts of the column in every row of the edit window, site tab by site
// tab, without the blank rows kept for typing.
QStringList EditWindowTexts(TTestEditDialog& e, int column)
{
    QStringList texts;
    int gridCol = -1;
    for (int col = 1; col < e.DataSheet->ColCount(); ++col)
        gridCol = e.TestColumnOfGridColumn(col) == column ? col : gridCol;
    EXPECT_GE(gridCol, 0);
    for (int tab = 0; gridCol >= 0 && tab < e.SiteTabs->count(); ++tab) {
        // The last tab adds a site.
        if (e.SiteTabs->tabText(tab).startsWith(u'+'))
            continue;
        e.SiteTabs->setCurrentIndex(tab);
        Settle();
        for (size_t k = 0; k < e.DataIndices().size(); ++k) {
            const QString text = e.DataSheet->DisplayText(gridCol, e.DataSheet->FixedRows() + static_cast<int>(k));
            if (!text.isEmpty())
                texts << text;
        }
    }
    texts.sort();
    return texts;
}

// 18000234650901407's logs give 30 Lugeon critical pressures with three
// decimals ("0.140", "1.000", "0.000"), and 18000187001690041's a
// permeability of 0 in cm/s: the list and the edit window show each as
// delivered, the zero as zero.
TEST_F(InsituRealDataTest, TheListsAndEditWindowsShowTheDeliveredDigitsOfTheLogs)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString data = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    ASSERT_TRUE(Import(realData, "18000234650901407"));
    organize::TBasicTest* lugeon = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B1323")).get();
    ASSERT_NE(lugeon, nullptr);
    const int pressure = columnOf(*lugeon, QStringLiteral("limit_pressure"));
    ASSERT_GE(pressure, 0);
    const QStringList delivered =
        DeliveredTexts(data + QStringLiteral("18000234650901407/DATA"),
                       {QStringLiteral("BED0001.XML"), QStringLiteral("BED0002.XML"), QStringLiteral("BED0003.XML")},
                       QStringLiteral("ルジオン試験_限界圧力"));
    ASSERT_EQ(delivered.size(), 30);
    EXPECT_TRUE(delivered.contains(QStringLiteral("0.140")));
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), lugeon));
    TTestListDialog* list = InsituTestDialogOfKind(38);
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (size_t k = 0; k < list->DataIndices().size(); ++k)
        listed << list->DataSheet->DisplayText(pressure + 1, static_cast<int>(k) + 1);
    listed.sort();
    EXPECT_EQ(listed, delivered);
    list->close();
    Settle();
    QStringList edited;
    runner.script([&](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TTestEditDialog&>(dialog);
        e.show();
        (void)QTest::qWaitForWindowExposed(&e);
        edited = EditWindowTexts(e, pressure);
        e.mfCloseClick();
        return e.result();
    });
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    ShowLugeonTestEditDialog(owner.get(), lugeon);
    EXPECT_EQ(edited, delivered) << edited.join(u' ').toStdString();

    document()->Clear();
    ASSERT_TRUE(Import(realData, "18000187001690041"));
    organize::TBasicTest* permeability = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B1314")).get();
    ASSERT_NE(permeability, nullptr);
    const int coefficient = columnOf(*permeability, QStringLiteral("permeability"));
    ASSERT_GE(coefficient, 0);
    QStringList zeros;
    for (int r = 0; r < permeability->GetDataCount(); ++r) {
        if (permeability->GetData(r)->GetValue(permeability->GetColumn(coefficient)->GetSourceIndex(0)).ToDouble() ==
            0.0)
            zeros << permeability->GetCellText(coefficient, r);
    }
    EXPECT_EQ(zeros, QStringList{QStringLiteral("0.00E+00")});
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), permeability));
    TTestListDialog* permeabilityList = InsituTestDialogOfKind(45);
    ASSERT_NE(permeabilityList, nullptr);
    QStringList shown;
    for (size_t k = 0; k < permeabilityList->DataIndices().size(); ++k)
        shown << permeabilityList->DataSheet->DisplayText(coefficient + 1, static_cast<int>(k) + 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("0.00E+00"))) << shown.join(u' ').toStdString();
    EXPECT_FALSE(shown.join(u' ').contains(QStringLiteral("0.00E-02"))) << shown.join(u' ').toStdString();
    permeabilityList->close();
    Settle();
    runner.script([&](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TTestEditDialog&>(dialog);
        e.show();
        (void)QTest::qWaitForWindowExposed(&e);
        edited = EditWindowTexts(e, coefficient);
        e.mfCloseClick();
        return e.result();
    });
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    ShowPermeabilityTestEditDialog(owner.get(), permeability);
    EXPECT_TRUE(edited.contains(QStringLiteral("0.00E+00"))) << edited.join(u' ').toStdString();
}

} // namespace
} // namespace wintest
