// The mark of unsaved changes: what sets it and what clears it.

#include "document/Documenttestsupport.h"

using doctest::DocumentTest;

// Takes one document through take-in, save, open and clear in a single run, so each check rests on
// the state the step before left. A successful take-in sets the mark; a successful save or open,
// or a clear, removes it. A failed step leaves it as it was.
TEST_F(DocumentTest, ModifiedMarkFollowsTakeInSaveOpenAndClear)
{
    TDataManager* doc = document();
    EXPECT_FALSE(doc->IsModified());

    bool succeed = false;
    TImportHooks hooks;
    // Captured by reference, so setting succeed later changes the result without new hooks.
    hooks.ImportBoringLogFile = [&](const QString&, TDataManager*) { return succeed; };
    SetImportHooks(hooks);
    EXPECT_FALSE(doc->ImportBoringLogFile(tempPath("log.xml")));
    EXPECT_FALSE(doc->IsModified()) << "a failed take-in changes nothing";
    succeed = true;
    EXPECT_TRUE(doc->ImportBoringLogFile(tempPath("log.xml")));
    EXPECT_TRUE(doc->IsModified());

    // A folder that is a file cannot take the project.
    const QString notAFolder = doctest::WriteFile(tempPath("plain"), "x");
    EXPECT_FALSE(doc->SaveToFile(notAFolder + QStringLiteral("/a.gxr")));
    EXPECT_TRUE(doc->IsModified()) << "a failed save keeps the mark";
    const QString path = tempPath("a.gxr");
    ASSERT_TRUE(doc->SaveToFile(path));
    EXPECT_FALSE(doc->IsModified());

    // Set by hand so the failing open has a mark to lose.
    doc->SetModified(true);
    EXPECT_FALSE(doc->Open(tempPath("missing.gxr")));
    EXPECT_TRUE(doc->IsModified()) << "a failed open keeps the mark";
    ASSERT_TRUE(doc->Open(path));
    EXPECT_FALSE(doc->IsModified());

    doc->SetModified(true);
    doc->Clear();
    EXPECT_FALSE(doc->IsModified());
}
