#pragma once
// The manual: one PDF file beside the program, opened with the desktop's PDF
// viewer. No viewer here takes a page through a command-line switch that we
// could rely on, so every page opens the manual at its start; the page
// parameter is kept for the callers and for a viewer that may take it later.

#include <QString>

// "Pelorumマニュアル.pdf": the product's name and the word for manual.
QString GetManualFileName();

// Opens the manual; page is the page the caller would like to see.
void OpenManual(int page);

// Opens a PDF file; a name without a folder lies in the program's folder.
// openParameters ("page=12") cannot be handed to the desktop's viewer and
// are not used. The result of the shell call.
bool OpenPdfDocument(const QString& fileName, const QString& openParameters);
