#pragma once
// Ceilings on what outside input may make the program hold or do. Project
// files come from other people and deliveries from media and downloads: a
// file made to exhaust memory or time is refused with a message instead.
// Each value is the largest real file of its kind (the public deliveries of
// the test data, 161 complete BORING folders and 1,260 exchange files) times
// a wide margin, so no real file comes near it.

#include <QtGlobal>

namespace quarn::limits {

inline constexpr qint64 MiB = qint64(1) << 20;

// A delivered XML file (boring exchange file, BORING.XML, ground-test index,
// soil-test lists and data sheets), checked before it is read. The largest
// real one is a soil-laboratory data sheet of 2,425,777 bytes; the largest
// boring exchange file has 235,488. 32 MiB is over 13 times the former.
inline constexpr qint64 DeliveredXmlMaxBytes = 32 * MiB;

// The inflated content of one entry of a .BDF container: one boring exchange
// document. The largest real one has 235,488 bytes; 16 MiB is some 70 times
// that, and keeps a hostile entry from costing gigabytes in the parse.
inline constexpr qint64 ContainerEntryMaxBytes = 16 * MiB;

// A .BDF container file: a few versions of one boring exchange document,
// deflated (the largest real boring exchange file is 235,488 bytes, so a
// container of real documents stays in the megabytes). Eight times the
// ceiling of one delivered XML file is far above that.
inline constexpr qint64 ContainerFileMaxBytes = 8 * DeliveredXmlMaxBytes;

// A delivered PDF (a boring log, a data sheet's or a result table's print).
// The public deliveries carry none; a scanned log of many pages at print
// resolution stays in the tens of megabytes, and the PDFs that delivery
// software writes are far smaller. 64 MiB is above any of them.
inline constexpr qint64 DeliveredPdfMaxBytes = 64 * MiB;

// What one take-in stores in all, and so holds in memory until the project
// is saved: the delivered files of the largest real folder come to a few
// megabytes, all 161 real folders together to 141.5 MB. 1 GiB is seven times
// the latter, and with the document the take-in works beside keeps the
// program within a few gigabytes.
inline constexpr qint64 TakeInStoredMaxBytes = qint64(1) << 30;

// A file the take-in stores unchanged in the project (exchange files, their
// PDFs, pictures, indexes). The archive refuses entries above 1 GiB on
// reading, so nothing larger may be stored: the project could not be opened
// again. The real delivered files are all below 2.5 MB.
inline constexpr qint64 StoredFileMaxBytes = qint64(1) << 30;

// A project file (.gxr). All the real delivered data together is 141.5 MB
// before deflating, so even a project holding every real folder stays far
// below this; the archive reads entries on demand, so the file itself is
// only checked for its kind and a ceiling far above any real project.
inline constexpr qint64 ProjectFileMaxBytes = qint64(16) << 30;

// An XML entry of a project file that the document's registries parse at
// open (options, ids, lists, tests, diagrams, calculations): one entry holds
// one test, list or calculation sheet, so it grows with the project. The
// largest the writer makes for the 161 public folders is the SPT test, 13.45
// MB of 376,224 elements; a project ten times that (about 4,400 borings,
// 54,000 SPT records) gives 134.5 MB and 3.8 million. The save refuses an
// entry beyond these two ceilings, so that nothing is written that the open
// could not read back. 256 MiB and 6,000,000 elements leave that project a
// margin of half again; bench/Largeprojectbench.cpp measures the open's
// peak memory at that size.
// Stored originals keep the archive's own 1 GiB cap and are not parsed at
// open.
inline constexpr qint64 RegistryEntryMaxBytes = 256 * MiB;
inline constexpr qint64 RegistryEntryMaxNodes = 6'000'000;

// A JSON file: the hatch sets, shipped or edited by the user. The shipped
// sets are below 100 KB.
inline constexpr qint64 JsonFileMaxBytes = 16 * MiB;

// Nodes one XML parse of a delivered file may make: memory grows with the element count whatever
// the byte count (an empty element of four characters costs a few hundred
// bytes as a node). The largest real file (the 2.4 MB data sheet) makes
// 71,677 nodes; 1,000,000 is 14 times that and stays within a few hundred
// megabytes.
inline constexpr qint64 XmlMaxNodes = 1'000'000;
// Besides the ceiling a parse may make one node per this many characters of
// text, plus XmlNodeAllowance. Real files of more than a thousand nodes
// spend at least 14.8 characters per node; 6 leaves a margin of over two.
inline constexpr qint64 XmlCharactersPerNode = 6;
inline constexpr qint64 XmlNodeAllowance = 4096;

} // namespace quarn::limits
