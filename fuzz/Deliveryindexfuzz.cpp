// Arbitrary bytes as the index files and test lists of a delivery, each read
// by its reader from a file as the take-in does: BORING.XML, GRNDTST.XML
// (whose older versions also look for result lists beside it), a soil-test
// data sheet and a soil-test list. None may crash, hang or leak.

#include "Fuzzsupport.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pelorum::fuzz::installSilentMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // All four files first: an older ground-test index looks for the result
    // list STB0001.XML beside it.
    using pelorum::fuzz::writeScratchFile;
    const QString boringPath = writeScratchFile(QStringLiteral("BORING.XML"), bytes);
    const QString groundTestPath = writeScratchFile(QStringLiteral("GRNDTST.XML"), bytes);
    const QString listPath = writeScratchFile(QStringLiteral("STB0001.XML"), bytes);
    const QString sheetPath = writeScratchFile(QStringLiteral("TS001001.XML"), bytes);
    {
        quarn::TBedManagerSubData index;
        (void)quarn::LoadBoringXml(boringPath, index);
    }
    {
        TGroundTestData tests;
        (void)quarn::LoadGroundTestIndex(groundTestPath, tests);
    }
    {
        quarn::TTestDataIndex sheet;
        (void)quarn::LoadTestDataSummary(sheetPath, sheet);
        quarn::TTestDataIndex list;
        quarn::TXmlData document;
        (void)quarn::LoadTestDataSummaryXml(listPath, list, document);
    }
    quarn::ClearErrorLists();
    return 0;
}
