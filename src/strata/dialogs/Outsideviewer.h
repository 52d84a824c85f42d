#pragma once
// Starting the two outside programs of the layer-depth window: the PDF viewer
// for a site's boring-log PDF and the companion boring-log viewer for its
// exchange file. Both get the file as one argument, never through a shell.
//
// There is no registered ".pdf" command here: FindPdfViewerCommand succeeds
// with an empty command, and OpenPdfFile then hands the PDF to the desktop's
// handler. The companion viewer is the program named by the program cache's
// text "LogViewerPath" (a full path); without an existing executable file
// there, it is not found. Nothing is looked for in the current folder.
#include <QString>

// Process-wide caches, empty at start; a later search that finds nothing
// keeps them.
QString& PdfViewerCommand();
QString& LogViewerShortcutPath();

bool FindPdfViewerCommand();
bool FindLogViewerShortcut();
bool OpenPdfFile(const QString& path);
bool RunLogViewer(const QString& path);
