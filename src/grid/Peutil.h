#pragma once
// Titles and default file names of printouts and saved tables, built from the
// captions of the tabs that choose what a result window shows: a layer tab
// captioned "Ac1" turns the title "土質定数一覧表" into "土質定数一覧表(Ac1層)".
// A tab control is a QTabBar (a QTabWidget's bar, for instance); index -1
// stands for its current tab, and an index without a tab reads as an empty
// caption.

#include <QString>

class QTabBar;

// Without a tab control the title comes back unchanged. Otherwise the caption,
// given "層" when it does not end with it, goes in brackets after the title;
// when the title has a "(" already, the caption and "_" go right after the
// first "(": "T(X)" with "Ac1" gives "T(Ac1層_X)".
QString MakeOutputTitle(const QString& title, const QTabBar* tabs, int index);

// The caption directly followed by the title: the default name of save dialogs
// and the printer's job name. A null tab control reads as an empty caption.
QString MakeOutputFileName(const QString& title, const QTabBar* tabs, int index);
