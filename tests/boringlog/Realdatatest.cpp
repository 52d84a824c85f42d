// Delivered boring logs: their unpadded date texts must come out in time order.

#include "boringlog/Boringlog.h"

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quarn;

TEST(BoringLogRealData, UnpaddedDrillingDatesSortInTimeOrder)
{
    PELORUM_REQUIRE_REALDATA(dir);
    // A version-300 log whose drilling progress runs 2002-3-8, 2002-3-9,
    // 2002-3-10: by plain text 2002-3-10 would come first.
    const QString path = QDir(dir).filePath(QStringLiteral("GeoFUKUI_opendata/data/CBRDB_BEDCB0185336021310005.xml"));
    TXmlData document;
    ASSERT_TRUE(LoadXmlFromFile(path, document, 0)) << path.toStdString();
    TXmlNode* first = document.GetRoot()->FindDescendant(QStringLiteral("掘削工程"));
    ASSERT_NE(first, nullptr);
    TXmlNode* section = first->GetParent();

    TBoringLog log;
    for (TXmlNode* entry = section->FindChild(QStringLiteral("掘削工程")); entry != nullptr;
         entry = section->FindNextSibling()) {
        TDepthTextList progress;
        progress.Date = entry->FindChild(QStringLiteral("掘削工程_測定年月日"))->text;
        progress.Depth = TDepth(entry->FindChild(QStringLiteral("掘削工程_掘進深度"))->text);
        log.Records.DrillingProcesses.push_back(progress);
    }
    // Appended latest first, as a file may give them.
    std::reverse(log.Records.DrillingProcesses.begin(), log.Records.DrillingProcesses.end());
    log.Records.SortByDepth();

    const auto& table = log.Records.DrillingProcesses;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].Date, QStringLiteral("2002-3-8"));
    EXPECT_EQ(table[1].Date, QStringLiteral("2002-3-9"));
    EXPECT_EQ(table[2].Date, QStringLiteral("2002-3-10"));
    EXPECT_TRUE(TFixFloat::Less(table[0].Depth, table[1].Depth));
    EXPECT_TRUE(TFixFloat::Less(table[1].Depth, table[2].Depth));
}
