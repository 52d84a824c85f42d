#pragma once
// The manual: one PDF file beside the program, opened at a page when the
// registered PDF viewer is the one that takes a page on its command line
// ("ACROBAT.EXE" with its switch "/A"), otherwise at its first page with the
// desktop's viewer. The viewer's command line comes from a replaceable
// source; this platform has no registry of file types, so its source answers
// none and the manual always opens at its first page here.

#include <QString>
#include <functional>

// "Pelorumマニュアル.pdf": the product's name and the word for manual.
QString GetManualFileName();

// Opens the manual of the program folder; page is the page the caller would
// like to see (every window asks for 1). When the file is missing or the
// desktop refuses it, "マニュアル(<path>)を開けませんでした" is shown.
void OpenManual(int page);

// Opens a PDF file as a document, or hands it to the found viewer; never
// starts the file itself as a program. A name without a folder lies in the
// program's folder; a name with one is used as it is. With openParameters
// ("page=12") the viewer source is asked; a viewer found there is started
// with "/A", the parameters and the path as three arguments. False when the
// file does not exist or nothing could open it.
bool OpenPdfDocument(const QString& fileName, const QString& openParameters);

// The registered PDF viewer's command line ("\"C:\\...\\Acrobat.exe\" \"%1\""),
// or the empty text for none.
std::function<QString()>& PdfViewerCommandLineSource();

// The viewer program that a command line names when it is the one that takes
// a page: the command line, upper-cased, contains "ACROBAT.EXE". Every blank
// followed by the quoted placeholder "%1" is removed and the blanks at both
// ends trimmed; the result keeps its quotes. Empty for any other command line.
QString PdfViewerProgramOf(const QString& commandLine);
