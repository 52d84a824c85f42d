#pragma once
// The project file: a zip archive whose entries the eleven registries of the
// document read and write, in this order, plus the delivered originals:
//
//   options.xml, id.xml, project_site.xml, sample_id.xml,
//   original/file_list.xml, organize/_organize_list.xml (and one entry per
//   test), test_data/_test_data_list.xml (and one per object),
//   graph/_graph_list.xml (and one per diagram), groups.xml, strata.xml,
//   calc/_calc_list.xml (and one per calculation), original/... (delivered
//   files, unchanged)
//
// Every XML entry is UTF-8 with the declaration and two-space indentation.
// The operations are members of TDataManager (Datamanager.h).

#include <QStringList>

// The entries of the eleven registries, in load and save order.
QStringList ProjectFileEntries();
