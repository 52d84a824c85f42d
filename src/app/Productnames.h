#pragma once
// The product's caption and the texts of the project-file dialogs.

#include <QString>

// The window caption's first part and the title of the product information.
inline QString ProductCaption()
{
    return QStringLiteral("Pelorum");
}

// The document-type name in the project-file filters.
inline QString ProjectDocumentTypeName()
{
    return QStringLiteral("Pelorumプロジェクト");
}

// Open: one entry for both forms of a project file.
inline QString ProjectOpenFilter()
{
    return ProjectDocumentTypeName() + QStringLiteral("(*.gxr,*.zip)|*.gxr;*.zip");
}

// Save As: the ".zip" form first, as the list always stood; the dialog
// opens on the project form all the same (ProjectSaveSuffix).
inline QString ProjectSaveFilter()
{
    return ProjectDocumentTypeName() + QStringLiteral("デバッグ用データ(*.zip)|*.zip|") + ProjectDocumentTypeName() +
           QStringLiteral("(*.gxr)|*.gxr");
}

// The extension Save As starts with, and so the filter it shows: a name typed
// without one becomes a project file (.gxr), not the debug data's .zip.
inline QString ProjectSaveSuffix()
{
    return QStringLiteral("gxr");
}

// The title of the project open dialog (of the main window and of the
// first-select dialog). The take-in's dialogs keep "試験データの取り込み":
// a user choosing a project must not think it is being taken in.
inline QString OpenDataDialogTitle()
{
    return QStringLiteral("プロジェクトを開く");
}
