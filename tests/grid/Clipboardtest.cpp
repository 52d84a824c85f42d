/*
 * Pins the text each copy format gives for single cells and whole grids, then sends it through the
 * real clipboard and back. The first tests call the per-cell converters; later ones build tables
 * from a range, merged cells included, and check the byte offsets in the HTML block. The last ones
 * paste into a second grid or parse tab text directly. The application clipboard is shared state,
 * so each test that pastes puts its own content there first. Rectangles are given as left, top,
 * right, bottom, with both ends included.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgridclipbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace quarn::advstringgrid;
using gridtest::makeGrid;

namespace {

// One input text and what each of the three formats must make of it. The name appears only in the
// failure trace, so a failing row can be told from its neighbours.
struct CellCase {
    const char* name;
    QString text;
    QString html;
    QString textField;
    QString csv;
};

} // namespace

// Runs every row through the three converters without their second argument, which means blanks at
// either end are dropped. In CSV only the empty text and whole numbers with an optional sign stay
// bare: +7 is written as it is, while 1.5 gets quotes.
TEST(GridClipboard, CellConversions)
{
    // Tab text is quoted only when the field holds a tab, CR or LF, or begins with a quote. So a"b
    // goes out unchanged, whereas "q must become """q", or a reader would take its first character
    // for an opening quote.
    const CellCase cases[] = {
        {"integer", QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12")},
        {"negative", QStringLiteral("-3"), QStringLiteral("-3"), QStringLiteral("-3"), QStringLiteral("-3")},
        {"plus", QStringLiteral("+7"), QStringLiteral("+7"), QStringLiteral("+7"), QStringLiteral("+7")},
        {"decimal", QStringLiteral("1.5"), QStringLiteral("1.5"), QStringLiteral("1.5"), QStringLiteral("\"1.5\"")},
        {"empty", QString(), QString(), QString(), QString()},
        {"quote inside", QStringLiteral("a\"b"), QStringLiteral("a&quot;b"), QStringLiteral("a\"b"),
         QStringLiteral("\"a\"\"b\"")},
        {"line break", QStringLiteral("a\r\nb"), QStringLiteral("a<br>b"), QStringLiteral("\"a\r\nb\""),
         QStringLiteral("\"a\r\nb\"")},
        {"blanks", QStringLiteral("  x y \t"), QStringLiteral("x y"), QStringLiteral("x y"), QStringLiteral("\"x y\"")},
        {"markup", QStringLiteral("<b>&"), QStringLiteral("&lt;b&gt;&amp;"), QStringLiteral("<b>&"),
         QStringLiteral("\"<b>&\"")},
        {"tab inside", QStringLiteral("a\tb"), QStringLiteral("a\tb"), QStringLiteral("\"a\tb\""),
         QStringLiteral("\"a\tb\"")},
        {"leading quote", QStringLiteral("\"q"), QStringLiteral("&quot;q"), QStringLiteral("\"\"\"q\""),
         QStringLiteral("\"\"\"q\"")},
        {"lone cr", QStringLiteral("a\rb"), QStringLiteral("a<br>b"), QStringLiteral("\"a\rb\""),
         QStringLiteral("\"a\rb\"")},
        {"japanese", QStringLiteral("粘土"), QStringLiteral("粘土"), QStringLiteral("粘土"),
         QStringLiteral("\"粘土\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlCellText(c.text), c.html);
        EXPECT_EQ(TextField(c.text), c.textField);
        EXPECT_EQ(CsvField(c.text), c.csv);
    }
}

// A cell the grid's owner names as stored (a remark) keeps its blanks at
// either end in every format; CSV quotes it so that a reader keeps them too,
// and HTML writes the blanks it would fold (at either end, and the second of
// a run) as non-breaking spaces. The cell beside it is trimmed as before.
TEST(GridClipboard, CellsAsStoredKeepTheirBlanks)
{
    // In HTML the blanks next to a line break count as end blanks too, so the one before and the
    // one after the break both become &nbsp;. In CSV a kept blank makes a number text: 12 stays
    // bare, but the same digits after a blank are quoted.
    const CellCase cases[] = {
        {"leading blanks", QStringLiteral("  a  b"), QStringLiteral("&nbsp;&nbsp;a &nbsp;b"), QStringLiteral("  a  b"),
         QStringLiteral("\"  a  b\"")},
        {"trailing blank and break", QStringLiteral("a \r\n b\r\n"), QStringLiteral("a&nbsp;<br>&nbsp;b<br>"),
         QStringLiteral("\"a \r\n b\r\n\""), QStringLiteral("\"a \r\n b\r\n\"")},
        {"blank integer", QStringLiteral(" 12"), QStringLiteral("&nbsp;12"), QStringLiteral(" 12"),
         QStringLiteral("\" 12\"")},
        {"integer", QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12")},
        {"quote", QStringLiteral(" \"q\""), QStringLiteral("&nbsp;&quot;q&quot;"), QStringLiteral(" \"q\""),
         QStringLiteral("\" \"\"q\"\"\"")},
        {"blanks only", QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"), QStringLiteral("  "),
         QStringLiteral("\"  \"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlCellText(c.text, true), c.html);
        EXPECT_EQ(TextField(c.text, true), c.textField);
        EXPECT_EQ(CsvField(c.text, true), c.csv);
    }

    // Three columns and two rows with one fixed column and one fixed row leave a data area of one
    // line: columns 1 and 2 of row 1.
    auto g = makeGrid(3, 2, 1, 1);
    g->SetCells(1, 1, QStringLiteral("  SM "));
    g->SetCells(2, 1, QStringLiteral("  a  b"));
    // The handler decides by column alone: column 2 is kept as stored, column 1 is still trimmed.
    g->OnGetCellAsStored = [](QObject*, int col, int, bool& asStored) { asStored = col == 2; };
    EXPECT_TRUE(g->CellAsStored(2, 1));
    EXPECT_FALSE(g->CellAsStored(1, 1));
    QString text;
    // The false leaves the fixed cells out. The result replaces what the string held, which is why
    // the same variable can serve the next call without being cleared.
    GridToCsv(*g, false, text);
    EXPECT_EQ(text, QStringLiteral("\"SM\",\"  a  b\"\r\n"));
    GridToText(*g, false, text);
    EXPECT_EQ(text, QStringLiteral("SM\t  a  b\r\n"));
    const TGridRect range{1, 1, 2, 1};
    ASSERT_TRUE(CopySelectionToClipboard(*g, false, &range));
    // The clipboard owns this object, so it is only read here, before anything else is put on the
    // clipboard.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/csv"))), QStringLiteral("\"SM\",\"  a  b\"\r\n"));
    EXPECT_EQ(data->text(), QStringLiteral("SM\t  a  b\r\n"));
    EXPECT_TRUE(data->html().contains(QStringLiteral("<td>SM</td><td>&nbsp;&nbsp;a &nbsp;b</td>")));
    // Pasted back, the blanks are there again.
    auto h = makeGrid(3, 2, 1, 1);
    // The current cell is the top left corner of the paste, so the second field of the line lands
    // in column 2.
    h->SetCol(1);
    h->SetRow(1);
    h->PasteSelectionFromClipboard();
    EXPECT_EQ(h->Cells(2, 1), QStringLiteral("  a  b"));
    // Without the owner's word every cell is trimmed.
    g->OnGetCellAsStored = {};
    GridToCsv(*g, false, text);
    EXPECT_EQ(text, QStringLiteral("\"SM\",\"a  b\"\r\n"));
}

// Checks how a merged area is flattened. HTML can express the span and leaves covered cells out;
// text and CSV have no spans, so they write an empty field for each covered cell to keep the later
// columns in place.
TEST(GridClipboard, MergedAreasAndRanges)
{
    auto g = makeGrid(4, 4, 1, 1);
    g->SetCells(1, 1, QStringLiteral("m"));
    // This text lies under the merge made below. It must not show up in any format, although the
    // cell has a value of its own.
    g->SetCells(2, 1, QStringLiteral("hidden"));
    g->SetCells(3, 1, QStringLiteral("r"));
    g->SetCells(0, 0, QStringLiteral("hdr"));
    g->MergeCells(1, 1, 2, 2);
    QString html, text, csv;
    const TGridRect range{1, 1, 3, 2};
    BuildGridTables(*g, false, &range, html, text, csv);
    // The first row has two cells for three columns because the merged one spans two. In the
    // second row columns 1 and 2 are covered, which leaves a single cell for column 3.
    EXPECT_EQ(html, QStringLiteral("<tr><td colspan=\"2\" rowspan=\"2\">m</td><td>r</td></tr>\r\n"
                                   "<tr><td></td></tr>\r\n"));
    EXPECT_EQ(text, QStringLiteral("m\t\tr\r\n\t\t\r\n"));
    EXPECT_EQ(csv, QStringLiteral("\"m\",,\"r\"\r\n,,\r\n"));

    // A range starting inside the merge: covered cells stay empty.
    html.clear(), text.clear(), csv.clear();
    // The merge starts at column 1, row 1, outside this range, so its text is not written. HTML
    // gives one cell for column 3, while text still has two fields and thus one tab.
    const TGridRect inside{2, 2, 3, 2};
    BuildGridTables(*g, false, &inside, html, text, csv);
    EXPECT_EQ(html, QStringLiteral("<tr><td></td></tr>\r\n"));
    EXPECT_EQ(text, QStringLiteral("\t\r\n"));

    // One cell: one field ending with CR LF in each format.
    html.clear(), text.clear(), csv.clear();
    const TGridRect one{3, 1, 3, 1};
    BuildGridTables(*g, false, &one, html, text, csv);
    EXPECT_EQ(html, QStringLiteral("<tr><td>r</td></tr>\r\n"));
    EXPECT_EQ(text, QStringLiteral("r\r\n"));
    EXPECT_EQ(csv, QStringLiteral("\"r\"\r\n"));

    // Without a range, the data area only; a range outside is clipped.
    QString all;
    GridToText(*g, false, all);
    EXPECT_FALSE(all.contains(QStringLiteral("hdr")));
    // Counting line ends counts rows here, because no cell text contains a line break. Four rows
    // less the fixed one make three.
    EXPECT_EQ(all.count(QStringLiteral("\r\n")), 3);
    GridToCsv(*g, true, all);
    EXPECT_TRUE(all.startsWith(QStringLiteral("\"hdr\"")));
    GridToHtml(*g, false, all);
    EXPECT_TRUE(all.startsWith(QStringLiteral("<html><body><table border=\"1\"><tr>")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("</table></body></html>")));
    // Clipping turns -5 to 40 into 0 to 3 in both directions. The fixed row is then part of the
    // explicit range and is written although the flag is false, hence four lines instead of three.
    const TGridRect outside{-5, -5, 40, 40};
    GridToText(*g, false, all, &outside);
    EXPECT_EQ(all.count(QStringLiteral("\r\n")), 4);
}

// The block's header holds offsets in bytes, not characters. The second text has three characters
// that take nine bytes in UTF-8, so an offset counted on the QString would fall short and cut the
// fragment.
TEST(GridClipboard, HtmlFormatBlockCountsUtf8Bytes)
{
    for (const QString& rows : {QStringLiteral("<tr><td>a</td></tr>\r\n"), QStringLiteral("<tr><td>粘性土</td></tr>\r\n")}) {
        QByteArray block;
        ASSERT_TRUE(BuildHtmlFormat(rows, block));
        // The closing NUL belongs to the block but not to the document, so it is taken off before
        // the end offset is compared with the size.
        ASSERT_TRUE(block.endsWith('\0'));
        const QByteArray doc = block.left(block.size() - 1);
        // The numbers are eight digits wide, which keeps the header length constant and lets its
        // fields be read at fixed positions. The version line takes 13 bytes and StartHTML:
        // another 10, so its digits begin at 23; the header ends at 97, the value they must hold.
        EXPECT_EQ(doc.mid(23, 8), QByteArray("00000097"));
        EXPECT_EQ(doc.mid(65, 8), QByteArray("00000277"));
        EXPECT_EQ(doc.mid(41, 8).toInt(), doc.size());
        const int startFragment = doc.mid(65, 8).toInt();
        const int endFragment = doc.mid(87, 8).toInt();
        // The start offset points just behind its marker, which is 20 bytes long, and the end
        // offset points at the first byte of the closing marker. The markers themselves are
        // therefore outside the fragment.
        EXPECT_TRUE(doc.mid(startFragment - 20, 20) == QByteArray("<!--StartFragment-->"));
        EXPECT_EQ(doc.mid(endFragment, 18), QByteArray("<!--EndFragment-->"));
        EXPECT_TRUE(doc.startsWith("Version:0.9\r\nStartHTML:00000097\r\nEndHTML:"));
    }
    // Too long for eight digits: refused.
    QByteArray block;
    ASSERT_TRUE(BuildHtmlFormat(QStringLiteral("<tr></tr>"), block));
    // The limit is compared with the length without the NUL and is itself still allowed. One less
    // is refused, and the block filled by the earlier call is emptied, so a caller cannot go on
    // with old bytes.
    const qint64 length = block.size() - 1;
    EXPECT_TRUE(BuildHtmlFormat(QStringLiteral("<tr></tr>"), block, length));
    EXPECT_FALSE(BuildHtmlFormat(QStringLiteral("<tr></tr>"), block, length - 1));
    EXPECT_TRUE(block.isEmpty());
}

TEST(GridClipboard, CopyLeavesThreeFormatsAndPasteReadsThemBack)
{
    auto g = makeGrid(4, 4, 1, 1);
    // Each cell needs a different kind of care: a tab inside, a quote in front, a line break, and
    // the characters HTML must escape. All four have to come back unchanged from the paste below.
    g->SetCells(1, 1, QStringLiteral("a\tb"));
    g->SetCells(2, 1, QStringLiteral("\"quoted"));
    g->SetCells(1, 2, QStringLiteral("two\r\nlines"));
    g->SetCells(2, 2, QStringLiteral("<&>"));
    const TGridRect range{1, 1, 2, 2};
    ASSERT_TRUE(CopySelectionToClipboard(*g, false, &range));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains(QStringLiteral("<td>&lt;&amp;&gt;</td>")));
    EXPECT_TRUE(data->html().startsWith(QStringLiteral("<!DOCTYPE")));
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/csv"))),
              QStringLiteral("\"a\tb\",\"\"\"quoted\"\r\n\"two\r\nlines\",\"<&>\"\r\n"));
    EXPECT_EQ(data->text(), QStringLiteral("\"a\tb\"\t\"\"\"quoted\"\r\n\"two\r\nlines\"\t<&>\r\n"));

    auto h = makeGrid(4, 4, 1, 1);
    TGridRect pasted{};
    int fired = 0;
    // The handler counts its calls as well as storing the rectangle, because the event has to come
    // once for a whole paste and not once per cell.
    h->OnClipboardPasteDone = [&](QObject*, const TGridRect& r) {
        pasted = r;
        ++fired;
    };
    h->SetCol(1);
    h->SetRow(1);
    h->PasteSelectionFromClipboard();
    EXPECT_EQ(h->Cells(1, 1), QStringLiteral("a\tb"));
    EXPECT_EQ(h->Cells(2, 1), QStringLiteral("\"quoted"));
    EXPECT_EQ(h->Cells(1, 2), QStringLiteral("two\r\nlines"));
    EXPECT_EQ(h->Cells(2, 2), QStringLiteral("<&>"));
    EXPECT_EQ(fired, 1);
    // The extra parentheses are needed: without them the preprocessor would split the braces at
    // their commas into separate macro arguments.
    EXPECT_EQ(pasted, (TGridRect{1, 1, 2, 2}));
}

// Pastes four fields by three lines at the last row of a 4 by 4 grid. The grid does not grow: w
// would need column 4 and the other two lines rows 4 and 5, so they are dropped.
TEST(GridClipboard, PasteIsClippedAndLeavesFixedCells)
{
    auto g = makeGrid(4, 4, 1, 1);
    // Keeps a true that is passed in and adds one more fixed cell, instead of replacing the
    // answer.
    g->OnIsFixedCell = [](QObject*, int c, int r, bool& fixed) { fixed = fixed || (c == 2 && r == 3); };
    TGridRect pasted{};
    g->OnClipboardPasteDone = [&](QObject*, const TGridRect& r) { pasted = r; };
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\tz\tw\r\np\tq\r\nr\ts\r\n"));
    g->SetCol(1);
    g->SetRow(3);
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->Cells(1, 3), QStringLiteral("x"));
    // The field for a fixed cell is skipped, not moved on: y is lost and z still goes to column 3.
    // The reported rectangle spans the skipped cell too.
    EXPECT_EQ(g->Cells(2, 3), QString());
    EXPECT_EQ(g->Cells(3, 3), QStringLiteral("z"));
    EXPECT_EQ(pasted, (TGridRect{1, 3, 3, 3}));

    // Bad clipboard text: NULs, lone CRs, unbalanced quotes.
    auto h = makeGrid(4, 5, 1, 1);
    // Gives three lines, as the lone CR ends one as well. Text after a closing quote is joined to
    // the field, the NUL disappears, and a quote that is never closed is taken as an ordinary
    // character, so the tab behind it still separates.
    QGuiApplication::clipboard()->setText(QStringLiteral("\"x\"\"y\"z\r\na\0b\rc\t\"open\tq"));
    h->SetCol(1);
    h->SetRow(1);
    h->PasteSelectionFromClipboard();
    EXPECT_EQ(h->Cells(1, 1), QStringLiteral("x\"yz"));
    EXPECT_EQ(h->Cells(1, 2), QStringLiteral("ab"));
    EXPECT_EQ(h->Cells(1, 3), QStringLiteral("c"));
    EXPECT_EQ(h->Cells(2, 3), QStringLiteral("\"open"));
    EXPECT_EQ(h->Cells(3, 3), QStringLiteral("q"));
}

// A line end closes a row and does not open another, so a trailing one adds nothing, whereas a
// trailing tab does add an empty field. The two numbers cap rows and columns.
TEST(GridClipboard, ParseTabTextShapes)
{
    EXPECT_TRUE(ParseTabText(QString(), 10, 10).isEmpty());
    EXPECT_EQ(ParseTabText(QStringLiteral("a\tb\r\n"), 10, 10), (QList<QStringList>{{"a", "b"}}));
    EXPECT_EQ(ParseTabText(QStringLiteral("a\t"), 10, 10), (QList<QStringList>{{"a", ""}}));
    EXPECT_EQ(ParseTabText(QStringLiteral("a\nb\n"), 10, 10), (QList<QStringList>{{"a"}, {"b"}}));
    // With both caps at 2, the third field and the last two lines are dropped. Rows are not padded
    // to equal length: the second has just one field.
    EXPECT_EQ(ParseTabText(QStringLiteral("a\tb\tc\n1\n2\n3"), 2, 2), (QList<QStringList>{{"a", "b"}, {"1"}}));
}
