// What every real calculation sheet does, kind by kind, with each report of
// its own objects (every detail code, with and without a sender), with each
// name broadcast to it, with a deleted data set and with a new accuracy; and
// the order of what it stores. The transcript is compared with the one in
// tests/data/calc/sheet-reactions.txt, written by the sheets as they were
// when the reactions were first gathered in one place.

#include "Sheetreactionsupport.h"

#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Viscositycalc.h"
#include "common/Testsupport.h"
#include "document/Groupmanager.h"
#include "foundation/Idmanager.h"
#include "values/Numformat.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace calctest {
namespace {

// Every name a sheet listens to, the names of the sheets and a stranger.
const QStringList& ProbedNames()
{
    // The order is part of the transcript: a name inserted or moved here shifts the lines after it
    // against the golden.
    static const QStringList names{
        QStringLiteral("代表N値"),      QStringLiteral("単位体積重量"), QStringLiteral("粘着力"),
        QStringLiteral("せん断抵抗角"), QStringLiteral("代表せん断速度"), QStringLiteral("上載圧"),
        QStringLiteral("透水係数"),     QStringLiteral("変形係数E"),    QStringLiteral("変形係数E0"),
        QStringLiteral("変形係数Ed"),   QStringLiteral("変形係数Es"),   QStringLiteral("変形係数(E)"),
        QStringLiteral("標準貫入試験"), QStringLiteral("PS検層"),       QStringLiteral("layer"),
        QStringLiteral("現場透水試験"), QStringLiteral("室内透水試験"), QStringLiteral("粒度試験"),
        QStringLiteral("一軸圧縮試験"), QStringLiteral("三軸圧縮試験"), QStringLiteral("せん断試験"),
        QStringLiteral("平板載荷試験"), QStringLiteral("孔内載荷試験"), QStringLiteral("含水比試験")};
    return names;
}

// Leaves out untouched when the sheet is of another type, so calls for several types can be
// chained on one variable until one returns true.
template <typename Sheet> bool accuracyOf(calc::TBasicCalc* sheet, quarn::ecAccuracy& out)
{
    if (auto* typed = dynamic_cast<Sheet*>(sheet)) {
        out = typed->GetAccuracy();
        return true;
    }
    return false;
}

template <typename Sheet> bool setAccuracyOf(calc::TBasicCalc* sheet, quarn::ecAccuracy value)
{
    if (auto* typed = dynamic_cast<Sheet*>(sheet)) {
        typed->SetAccuracy(value);
        return true;
    }
    return false;
}

// Finds the accuracy by trying the sheet types in turn, stopping at the first cast that succeeds.
// The deformation modulus sheets are reached through their common base. A null sheet or one of no
// listed type gives -1, which keeps it apart from a sheet whose accuracy is merely undefined.
int accuracyCode(calc::TBasicCalc* sheet)
{
    quarn::ecAccuracy value = quarn::ecAccuracy::undefined;
    if (accuracyOf<calc::TRepresentiveNValueCalc>(sheet, value) ||
        accuracyOf<calc::TUnitVolumeWeightCalc>(sheet, value) || accuracyOf<calc::TViscosityCalc>(sheet, value) ||
        accuracyOf<calc::TShearResistanceAngleCalc>(sheet, value) ||
        accuracyOf<calc::TRepresentivePSCalc>(sheet, value) ||
        accuracyOf<calc::TBasicDeformationModulusCalc>(sheet, value) ||
        accuracyOf<calc::TRepresentivePermeabilityCalc>(sheet, value) ||
        accuracyOf<calc::TOverburdenStressCalc>(sheet, value))
        return static_cast<int>(value);
    return -1;
}

// Has to name the same types as accuracyCode; a type missing from one of them would make the
// transcript say unknown beside a valid code, or set beside -1.
bool setAccuracy(calc::TBasicCalc* sheet, quarn::ecAccuracy value)
{
    return setAccuracyOf<calc::TRepresentiveNValueCalc>(sheet, value) ||
           setAccuracyOf<calc::TUnitVolumeWeightCalc>(sheet, value) ||
           setAccuracyOf<calc::TViscosityCalc>(sheet, value) ||
           setAccuracyOf<calc::TShearResistanceAngleCalc>(sheet, value) ||
           setAccuracyOf<calc::TRepresentivePSCalc>(sheet, value) ||
           setAccuracyOf<calc::TBasicDeformationModulusCalc>(sheet, value) ||
           setAccuracyOf<calc::TRepresentivePermeabilityCalc>(sheet, value) ||
           setAccuracyOf<calc::TOverburdenStressCalc>(sheet, value);
}

// Keeps the stored order, which the transcript is meant to pin down, and skips children that are
// not elements. A null node gives an empty list.
QStringList childNames(quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; node && i < node->GetCount(); ++i)
        if (node->GetChild(i)->kind == quarn::XmlKindElement)
            names.append(node->GetChild(i)->name);
    return names;
}

class SheetReactionTest : public RealSheetTest {
protected:
    // A new sheet of the kind read as a project's load reads it (ids as
    // stored); null when the element does not read.
    static std::shared_ptr<calc::TBasicCalc> ReadBack(int32_t kind, quarn::TXmlNode* element)
    {
        TIdManager* ids = GetCurrentIdManager();
        ids->SetLoading(true);
        std::shared_ptr<calc::TBasicCalc> sheet = calc::CreateCalc(kind);
        // The outcome is kept instead of returned at once, so that loading mode is ended below on
        // failure too. Otherwise the shared id manager would stay in loading mode for the steps
        // that follow.
        const bool ok = sheet && element && sheet->LoadSheet(element);
        ids->EndLoading();
        ids->SetLoading(false);
        return ok ? sheet : nullptr;
    }

    // Called just before a probed call, so that the line written after it tells of that call alone
    // and not of the setup or of earlier probes.
    void Clear()
    {
        counter.heard.clear();
        windowCalls().clear();
        document()->SetModified(false);
    }

    // What was broadcast and what the window of the kind heard since Clear.
    QString Heard(int32_t kind) const
    {
        QStringList announced;
        for (const auto& text : counter.heard)
            announced.append(QString::fromStdString(text));
        QStringList told;
        // The colon belongs to the prefix: with 1: the calls of kinds 10 and 101 do not match,
        // while 4:abc yields abc for kind 4.
        const std::string prefix = std::to_string(kind) + ":";
        for (const auto& call : windowCalls())
            if (call.rfind(prefix, 0) == 0)
                told.append(QString::fromStdString(call.substr(prefix.size())));
        return QStringLiteral("announce[%1] window[%2]").arg(announced.join(u','), told.join(u','));
    }

    // Without a data set the object keeps the group it was made with, which is how the orphan
    // probe gets its target. The object is neither built nor computed here, and the caller's
    // shared pointer keeps it alive after the sheet has removed it.
    std::shared_ptr<calc::TBasicCalcObject> AddTo(calc::TBasicCalc* sheet, group::TGroup* dataSet)
    {
        std::shared_ptr<calc::TBasicCalcObject> object = NewObjectOf(sheet);
        if (dataSet)
            object->SetGroup(dataSet->GetId());
        sheet->AddObject(object);
        return object;
    }

    // The transcript of one kind, on a sheet with one data set of its own.
    QStringList Transcript(int32_t kind)
    {
        // The steps below work on one sheet and start from what the step before left there, such
        // as its data sets and its accuracy. Moving a step can therefore change the lines of later
        // ones.
        QStringList out;
        calc::TBasicCalc* sheet = SheetOf(kind);
        if (!sheet)
            return {QStringLiteral("no sheet")};
        out.append(QStringLiteral("sheet %1 name %2 calc %3 accuracy %4")
                       .arg(kind)
                       .arg(sheet->GetName(), sheet->GetCalcName())
                       .arg(accuracyCode(sheet)));
        // Held to the end of the function, so the pointer passed as sender stays valid even if a
        // report makes the sheet drop the object.
        std::shared_ptr<calc::TBasicCalcObject> object = AddTo(sheet, AddGroup(QStringLiteral("G1")));

        // Eleven detail codes, first without and then with a sender, give 22 lines.
        for (int detail = 0; detail <= 10; ++detail) {
            for (TBaseIdRefObject* sender : {static_cast<TBaseIdRefObject*>(nullptr),
                                             static_cast<TBaseIdRefObject*>(object.get())}) {
                Clear();
                const bool result = sheet->OnChange(2, detail, sender);
                out.append(QStringLiteral("change %1 %2: %3 %4")
                               .arg(detail)
                               .arg(sender ? QStringLiteral("object") : QStringLiteral("alone"))
                               .arg(result ? QStringLiteral("true") : QStringLiteral("false"), Heard(kind)));
            }
        }

        // Broadcast kind 2 is tried with the full list of names. Kinds 1 and 3 are tried with the
        // sheet's own name and three fixed ones, so at most four lines for either.
        for (int broadcastKind : {2, 1, 3}) {
            for (const QString& name : ProbedNames()) {
                if (broadcastKind != 2 && name != sheet->GetName() && name != u"代表N値" && name != u"標準貫入試験" &&
                    name != u"単位体積重量")
                    continue;
                Clear();
                // The flag serves as a marker: it is raised before the broadcast, and finding it
                // lowered afterwards is written as recalculated yes.
                sheet->SetModified(true);
                const bool result = sheet->OnDataChanged(broadcastKind, name);
                out.append(QStringLiteral("data %1 %2: %3 recalculated %4 %5")
                               .arg(broadcastKind)
                               .arg(name, result ? QStringLiteral("true") : QStringLiteral("false"),
                                    sheet->IsModified() ? QStringLiteral("no") : QStringLiteral("yes"), Heard(kind)));
            }
        }

        // Deletions as one record: the sender itself, a data set gone
        // without telling, a report of another kind, and nothing to remove.
        struct TRecorded {
            const char* what;
            int kind;
            int detail;
            bool orphan;
            bool senderIsObject;
        };
        // The fields after the name are kind, detail, orphan and senderIsObject. The orphan row
        // sends no object, so the sheet has to find the data set without a group by itself; the
        // row other report has such an orphan too, but sends it under kind 2 instead of 3.
        const TRecorded recorded[] = {{"sender", 3, 2, false, true},
                                      {"orphan", 3, 2, true, false},
                                      {"other report", 2, 2, true, true},
                                      {"nothing gone", 3, 2, false, false}};
        for (const TRecorded& probe : recorded) {
            // Leftovers of the previous probe go first, so the target is the one data set on the
            // sheet and the removed count reads as 0 or 1.
            while (sheet->GetObjectCount() > 0)
                sheet->RemoveObjectAt(0);
            std::shared_ptr<calc::TBasicCalcObject> target =
                AddTo(sheet, probe.orphan ? nullptr : WholeGroup());
            Clear();
            // Counted after the target was added; the difference from the count after the call is
            // what the change removed.
            const int before = sheet->GetObjectCount();
            const bool result =
                sheet->OnRecordedChange(probe.kind, probe.detail, probe.senderIsObject ? target.get() : nullptr);
            out.append(QStringLiteral("recorded %1: %2 removed %3 %4")
                           .arg(QString::fromLatin1(probe.what), result ? QStringLiteral("true") : QStringLiteral("false"))
                           .arg(before - sheet->GetObjectCount())
                           .arg(Heard(kind)));
        }
        // Replaces whatever the last probe left with a single data set of the whole group for the
        // accuracy steps.
        while (sheet->GetObjectCount() > 0)
            sheet->RemoveObjectAt(0);
        AddTo(sheet, WholeGroup());

        // The same value twice on purpose: the first lap may change the accuracy, while the second
        // sets what is already there and shows how the sheet answers when nothing changes.
        for (quarn::ecAccuracy value : {quarn::ecAccuracy::sig_degit_3, quarn::ecAccuracy::sig_degit_3}) {
            Clear();
            sheet->SetModified(true);
            const bool known = setAccuracy(sheet, value);
            out.append(QStringLiteral("accuracy %1: %2 now %3 document %4 recalculated %5 %6")
                           .arg(static_cast<int>(value))
                           .arg(known ? QStringLiteral("set") : QStringLiteral("unknown"))
                           .arg(accuracyCode(sheet))
                           .arg(document()->IsModified() ? QStringLiteral("modified") : QStringLiteral("unchanged"),
                                sheet->IsModified() ? QStringLiteral("no") : QStringLiteral("yes"), Heard(kind)));
        }

        // What is stored, in order, and what a new sheet reads back of each
        // accuracy.
        for (quarn::ecAccuracy value :
             {quarn::ecAccuracy::sub_decimal_1, quarn::ecAccuracy::sig_degit_4, quarn::ecAccuracy::numeric}) {
            setAccuracy(sheet, value);
            // The lap before emptied the sheet ahead of reading back, so it needs a data set again
            // to have something to store.
            if (sheet->GetObjectCount() == 0)
                AddTo(sheet, WholeGroup());
            quarn::TXmlData xml;
            const bool saved = sheet->Save(xml.GetRoot());
            // Null when the save wrote nothing. ReadBack then fails as well, and the line ends
            // with read no, accuracy -1 and objects -1.
            quarn::TXmlNode* element = xml.GetRoot()->GetCount() ? xml.GetRoot()->GetChild(0) : nullptr;
            // The sheet's own data sets let their ids go first.
            while (sheet->GetObjectCount() > 0)
                sheet->RemoveObjectAt(0);
            // The element is turned into text and parsed into a second document, so the new sheet
            // reads what a file would hold and not the nodes just written. The first document
            // stays alive for childNames below.
            quarn::TXmlData again;
            std::shared_ptr<calc::TBasicCalc> fresh =
                ReadBack(kind, element ? ParseElement(ElementText(element), again) : nullptr);
            const bool loaded = fresh != nullptr;
            out.append(QStringLiteral("stored %1: %2 [%3] read %4 accuracy %5 objects %6")
                           .arg(static_cast<int>(value))
                           .arg(saved ? QStringLiteral("saved") : QStringLiteral("failed"),
                                childNames(element).join(u','),
                                loaded ? QStringLiteral("yes") : QStringLiteral("no"))
                           .arg(fresh ? accuracyCode(fresh.get()) : -1)
                           .arg(fresh ? fresh->GetObjectCount() : -1));
        }
        // An entry without "accuracy" keeps the new sheet's own.
        {
            if (sheet->GetObjectCount() == 0)
                AddTo(sheet, WholeGroup());
            quarn::TXmlData xml;
            sheet->Save(xml.GetRoot());
            quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
            // Runs from the end because a deletion moves later children down. With matches at 2
            // and 3, deleting 3 first leaves 2 in place; counting up, the second match would slip
            // to 2 and be passed over.
            for (int i = element->GetCount() - 1; i >= 0; --i)
                if (element->GetChild(i)->name == u"accuracy")
                    element->DeleteChild(i);
            while (sheet->GetObjectCount() > 0)
                sheet->RemoveObjectAt(0);
            quarn::TXmlData again;
            // The old sheet still has numeric from the last lap above, so any other code in this
            // line can only come from the new sheet itself.
            std::shared_ptr<calc::TBasicCalc> fresh = ReadBack(kind, ParseElement(ElementText(element), again));
            const bool loaded = fresh != nullptr;
            out.append(QStringLiteral("stored without accuracy: read %1 accuracy %2")
                           .arg(loaded ? QStringLiteral("yes") : QStringLiteral("no"))
                           .arg(fresh ? accuracyCode(fresh.get()) : -1));
        }
        // A copy keeps the accuracy and the data sets.
        {
            if (sheet->GetObjectCount() == 0)
                AddTo(sheet, WholeGroup());
            std::shared_ptr<calc::TBasicCalc> copy = sheet->Clone();
            // The id is compared as well, since the transcript also pins whether a copy shares the
            // identity of its source.
            out.append(QStringLiteral("copy: kind %1 accuracy %2 objects %3 same id %4")
                           .arg(copy->GetKind())
                           .arg(accuracyCode(copy.get()))
                           .arg(copy->GetObjectCount())
                           .arg(copy->GetId() == sheet->GetId() ? QStringLiteral("yes") : QStringLiteral("no")));
        }
        return out;
    }

    TBroadcastCounter counter;
};

QString goldenPath()
{
    return pelorum::test::testDataDir() + QStringLiteral("/calc/sheet-reactions.txt");
}

// The golden's block of the kind: the lines after "== kind" up to the next.
QStringList goldenOf(int32_t kind)
{
    QFile file(goldenPath());
    // A file that cannot be opened looks like a missing block; the test reports both as an empty
    // list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QStringList out;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.startsWith(u"== ")) {
            // The whole line is compared, so the block of kind 1 does not also take in those of 10
            // and 101. A heading of another kind ends the block.
            inside = line == QStringLiteral("== %1").arg(kind);
            continue;
        }
        // The blank line that the writer puts after a block is not part of the transcript.
        if (inside && !line.isEmpty())
            out.append(line);
    }
    return out;
}

// Adds the kind as a parameter, so each kind runs as a test of its own with a fresh fixture.
class SheetReactionTable : public SheetReactionTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SheetReactionTable, EveryReportNameDeletionAndAccuracyAsBefore)
{
    const int32_t kind = GetParam();
    const QStringList got = Transcript(kind);
    // With the variable set the test writes its block and returns, so a pass in this mode compares
    // nothing.
    if (qEnvironmentVariableIsSet("PELORUM_WRITE_SHEET_REACTIONS")) {
        // How the golden was made: each kind's block appended in turn.
        QFile file(qEnvironmentVariable("PELORUM_WRITE_SHEET_REACTIONS"));
        // The kinds are separate tests writing to one file, hence appending. Start from a new
        // file: a second run into the same one gives two blocks per kind, which goldenOf joins
        // into a list twice as long.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QStringLiteral("== %1\n%2\n\n").arg(kind).arg(got.join(u'\n')).toUtf8());
        return;
    }
    const QStringList expected = goldenOf(kind);
    ASSERT_FALSE(expected.isEmpty()) << "no block for the kind in " << goldenPath().toStdString();
    // The loop indexes both lists by one counter, so differing lengths stop the test here, with
    // the whole transcript as the message. Once the lengths agree, the loop goes on past a
    // mismatch and shows every differing line.
    ASSERT_EQ(got.size(), expected.size()) << got.join(u'\n').toStdString();
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SheetReactionTable, ::testing::ValuesIn(SheetKinds()),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // Names the tests by kind and not by position, such as Kind101 for
                             // the last one, so a filter keeps its meaning when the list grows.
                             return "Kind" + std::to_string(info.param);
                         });

} // namespace
} // namespace calctest
