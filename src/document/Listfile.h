#pragma once
// The list files of the registries that keep one archive entry per item
// ("organize/_organize_list.xml", "test_data/_test_data_list.xml",
// "graph/_graph_list.xml", "calc/_calc_list.xml"): "root" holding one plural
// element, which holds one singular element per item with the text children
// "filename" (the item's entry inside the folder) and "root_name" (that
// entry's top element). An item element without either child is passed over.

#include <QString>
#include <cstddef>
#include <vector>

class TDataManager;

struct TListFileItem {
    QString fileName;
    QString rootName;
};

// A listed item the last open could not read for a ceiling: its entry stays
// in the file, and the next save lists it again at its place among the
// items (position: how many items stood before it).
struct TKeptListItem {
    std::size_t position;
    TListFileItem item;
};

// Puts the kept items back into items at their places, in order; one whose
// entry an item now written has taken is not listed twice.
void PlaceKeptItems(std::vector<TListFileItem>& items, const std::vector<TKeptListItem>& kept);

// False when the entry or its "root" is missing; a missing plural element
// gives no items. passedOver, when given, receives the 1-based positions
// (among the singular elements) of the items passed over, so that a caller
// can tell the user which listed entries it could not take.
bool ReadListFile(TDataManager* document, const QString& folder, const QString& listName, const QString& plural,
                  const QString& singular, std::vector<TListFileItem>& items, std::vector<int>* passedOver = nullptr);
// The plural element is written even when empty.
bool WriteListFile(TDataManager* document, const QString& folder, const QString& listName, const QString& plural,
                   const QString& singular, const std::vector<TListFileItem>& items);
