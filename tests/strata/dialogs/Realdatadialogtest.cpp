// The water-level choice over real delivered boring logs: every listed row
// is a record with a usable depth, in the log's order, and choosing one
// stores exactly that depth. A sample of the deliveries with water levels.

#include "strata/Stratatestsupport.h"

#include "boringlog/Boringlog.h"
#include "document/Originalmanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "strata/dialogs/Selectwaterleveldlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace stratatest;

namespace {

// Exchange files whose manifest line counts water levels.
QStringList filesWithWaterLevels(const QString& dir)
{
    QStringList paths;
    QFile file(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    // A manifest that cannot be opened gives an empty list, which the size assertion of the test
    // then reports as a failure.
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    // The first line is read and dropped, so it never counts as an entry.
    file.readLine();
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        // The size test comes first because fields[11] is read after it. The pattern wants a
        // non-zero first digit: "water=12" passes, "water=0" does not.
        if (fields.size() >= 12 && fields[5] == QStringLiteral("ボーリング情報") &&
            fields[11].contains(QRegularExpression(QStringLiteral("water=[1-9]"))))
            paths << QDir(dir).filePath(fields[0]);
    }
    return paths;
}

class RealWaterLevelTest : public StrataTest {};

TEST_F(RealWaterLevelTest, ListedRowsAreTheUsableRecordsOfTheLog)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = filesWithWaterLevels(dir);
    ASSERT_GT(files.size(), 100);
    int listedLogs = 0;
    // One file in forty is opened. With the 101 files that the assertion demands at least, that is
    // still indexes 0, 40 and 80.
    for (int i = 0; i < files.size(); i += 40) {
        SCOPED_TRACE(files[i].toStdString());
        QFile source(files[i]);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        TSite* site = AddBoringSite(QStringLiteral("R%1").arg(i), source.readAll());
        ASSERT_NE(site, nullptr);
        quarn::TBoringLog log;
        ASSERT_TRUE(GetCurrentOriginalManager()->ReadBoringLog(site->GetId(), log));
        std::vector<quarn::TDepth> usable;
        // Depths are held in units of 0.00001, so -9999000 is -99.99. Such records and empty
        // depths must not be listed.
        for (const quarn::TBoreholeWaterLevel& record : log.Records.WaterLevels)
            if (!record.WaterLevel.IsNoValue() && record.WaterLevel.GetRawValue() != -9999000)
                usable.push_back(record.WaterLevel);

        TSelectWaterLevelDialog d(nullptr);
        const bool filled = d.FillSheet(site, quarn::TDepth());
        ASSERT_EQ(filled, !usable.empty());
        if (!filled)
            continue;
        ++listedLogs;
        // Row 0 is the header, so record k of the filtered list sits in row k + 1.
        ASSERT_EQ(d.Sheet->RowCount(), 1 + static_cast<int>(usable.size()));
        for (size_t k = 0; k < usable.size(); ++k) {
            const QString text = d.Sheet->Cells(3, 1 + static_cast<int>(k));
            // A raw 9999000 (99.99) is listed but its text is not compared, as the sheet does not
            // show it as a plain number.
            if (usable[k].GetRawValue() != 9999000) {
                EXPECT_EQ(text, usable[k].GetText());
            }
        }
        const int last = d.Sheet->RowCount() - 1;
        // The last row is checked, hence the comparison with usable.back() below.
        d.Sheet->ToggleCheckBox(0, last);
        ASSERT_TRUE(d.ApplySelection(site));
        EXPECT_EQ(site->GetWaterLevel().GetRawValue(), usable.back().GetRawValue());
    }
    // Without this the test could pass with each sampled log skipped by the continue above.
    EXPECT_GT(listedLogs, 0);
}

} // namespace
