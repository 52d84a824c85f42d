// The strata registry inside the document: its place in the project file,
// take-in transactions, New, and a project saved again unchanged.

#include "Stratatestsupport.h"

#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Site.h"

using namespace stratatest;

namespace {

// Checks how the layer registry and its information behave as part of a document. Populate fills
// the open document and notes the layer's id in heldId, which the importer from InstallImporter
// later uses to find that layer in the working copy. The tests then save the project and compare
// the strata.xml entry byte by byte, or read the registry through strata() and information(). This
// helper returns the entry names in archive order, and an empty list when the archive does not
// open.
QStringList entryNames(const QString& zipPath)
{
    quarn::TZipFileIo zip;
    QStringList names;
    if (!zip.Open(zipPath, 0))
        return names;
    for (const auto& entry : zip.Entries())
        names.append(entry->name);
    zip.Close(true);
    return names;
}

class DocumentStrataTest : public StrataTest {
protected:
    void TearDown() override
    {
        // Puts the stored log reader back in place of the hooks a test set, before the base
        // fixture takes its own parts down.
        InstallStoredLogReader();
        StrataTest::TearDown();
    }
    // A take-in whose importer adds a layer and collects it into the copy,
    // then answers ok.
    void InstallImporter(bool ok)
    {
        TImportHooks hooks;
        // The hooks object starts fresh, so the log reader has to be given again beside the
        // importer.
        hooks.ReadBoringLogFromZip = ReadStoredBoringLog;
        // ok is captured by value because the importer runs after InstallImporter has returned.
        hooks.ImportBoringLogFile = [ok](const QString&, TDataManager* copy) {
            TStrataRegistry* strata = copy->GetStrataRegistry();
            strata->FindOrAddLayerByName(QStringLiteral("取り込んだ層"));
            // Code 5 rebuilds the information objects from the layer list, so the layer just added
            // gets its data in the copy.
            if (TStratagraphyManager* manager = GetStratagraphyManager(copy))
                manager->GetLayerInformation()->OnGroupChanged(5, 0);
            // Renames a layer that was there before the take-in. The name tells whether the copy
            // was adopted: 砂 stays after a failure, 書き換え shows after a success.
            if (TLayer* held = strata->FindLayer(heldId()))
                held->SetName(QStringLiteral("書き換え"));
            return ok;
        };
        SetImportHooks(hooks);
    }
    // Static, so the importer can read it without holding the fixture. It is 0 until Populate
    // assigns it through the returned reference.
    static int32_t& heldId()
    {
        static int32_t id = 0;
        return id;
    }

    // A layer, a site holding it and the information of the whole data set.
    void Populate()
    {
        TLayer* layer = strata()->FindOrAddLayerByName(QStringLiteral("砂"));
        heldId() = layer->GetId();
        TSite* site = AddSite(QStringLiteral("B-1"), QStringLiteral("10.00"), 0.0);
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("3")}});
        AddRockSoils(site, {{QStringLiteral("細砂"), QStringLiteral("3")}});
        CollectWhole(layer);
    }
};

} // namespace

TEST_F(DocumentStrataTest, StrataXmlIsWrittenTenthBetweenTheDataSetsAndTheCalculations)
{
    const QString path = tempPath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QStringList names = entryNames(path);
    const qsizetype groups = names.indexOf(QStringLiteral("groups.xml"));
    const qsizetype strataEntry = names.indexOf(QStringLiteral("strata.xml"));
    const qsizetype calc = names.indexOf(QStringLiteral("calc/_calc_list.xml"));
    // A missing entry has index -1, and any found entry would then seem to come after it.
    // Asserting groups first makes the two order checks below meaningful.
    ASSERT_GE(groups, 0) << names.join(u' ').toStdString();
    EXPECT_GT(strataEntry, groups);
    EXPECT_GT(calc, strataEntry);
}

TEST_F(DocumentStrataTest, AFailedTakeInLeavesTheLayersAndTheInformationAsTheyWere)
{
    Populate();
    // A lambda that returns a value cannot use ASSERT_TRUE, which returns nothing, hence
    // EXPECT_TRUE inside.
    const QByteArray before = [&] {
        const QString path = tempPath(QStringLiteral("before.gxr"));
        EXPECT_TRUE(document()->SaveToFile(path));
        return EntryBytes(path, QStringLiteral("strata.xml"));
    }();
    // Kept to show that a failed take-in leaves the same registry object in the document.
    TStratagraphyManager* registry = strata();

    InstallImporter(false);
    EXPECT_FALSE(document()->ImportBoringLogFile(tempPath(QStringLiteral("x.xml"))));
    EXPECT_EQ(strata(), registry);
    ASSERT_EQ(strata()->GetLayerCount(), 1);
    EXPECT_EQ(strata()->FindLayer(heldId())->GetName(), QStringLiteral("砂"));
    const QString after = tempPath(QStringLiteral("after.gxr"));
    ASSERT_TRUE(document()->SaveToFile(after));
    // The byte comparison also covers the information, which the getters above do not read.
    EXPECT_EQ(EntryBytes(after, QStringLiteral("strata.xml")), before);

    // One that succeeds brings its layer in.
    InstallImporter(true);
    EXPECT_TRUE(document()->ImportBoringLogFile(tempPath(QStringLiteral("x.xml"))));
    ASSERT_EQ(strata()->GetLayerCount(), 2);
    EXPECT_EQ(strata()->GetLayerManager().GetLayer(1)->GetName(), QStringLiteral("取り込んだ層"));
    EXPECT_EQ(strata()->FindLayer(heldId())->GetName(), QStringLiteral("書き換え"));
    ASSERT_EQ(information()->GetObjectCount(), 1);
    // One data for 砂 and one for the layer taken in.
    EXPECT_EQ(information()->GetObject(0)->GetDataCount(), 2);
    // The object must point to the information now in the document.
    EXPECT_EQ(information()->GetObject(0)->GetOwner(), information());
}

TEST_F(DocumentStrataTest, NewEmptiesTheLayersAndTheInformation)
{
    Populate();
    ASSERT_EQ(information()->GetObjectCount(), 1);
    ASSERT_TRUE(document()->Clear());
    EXPECT_EQ(strata()->GetLayerCount(), 0);
    EXPECT_EQ(information()->GetObjectCount(), 0);
    EXPECT_EQ(GetCurrentDataManager()->GetStrataRegistry()->GetLayerCount(), 0);
}

TEST_F(DocumentStrataTest, AProjectSavedReopenedAndSavedAgainGivesTheSameStrataBytes)
{
    Populate();
    strata()->FindOrAddLayerByName(QStringLiteral("粘土"))->SetSymbol(QStringLiteral("Ac"));
    information()->GetObject(0)->GetData(0)->SetObservedArticles(QStringLiteral("記事"));
    const QString first = tempPath(QStringLiteral("first.gxr"));
    ASSERT_TRUE(document()->SaveToFile(first));
    ASSERT_TRUE(document()->Open(first));
    const QString second = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(second));
    const QByteArray bytes = EntryBytes(first, QStringLiteral("strata.xml"));
    // Two empty results would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(EntryBytes(second, QStringLiteral("strata.xml")), bytes);
    ASSERT_EQ(strata()->GetLayerCount(), 2);
    EXPECT_EQ(strata()->GetLayerManager().GetLayer(1)->GetSymbol(), QStringLiteral("Ac"));
}
