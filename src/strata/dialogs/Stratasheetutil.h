#pragma once
// What the layer-information and summary windows share: bringing the
// document's layer information in step with its data sets and layers before
// they show it, and saving a sheet by the extension of the chosen name.
class QString;
class TAdvStringGrid;
namespace stratagraphy {
class TLayerInformation;
}

namespace stratagraphy {

// Every data set of the group registry gets an information object, objects
// of data sets that are gone are removed, and an object whose records do not
// name exactly the registry's layers, in order, is rebuilt (kept records keep
// their texts). Derived data only: the document is not marked modified.
void BringInformationInStep(TLayerInformation& information);

// The writer by the upper-cased extension: ".CSV", ".HTM"/".HTML", ".XLSX",
// anything else plain text; every one writes the whole grid with its header
// rows. False when the file was not written.
bool SaveSheetByExtension(const TAdvStringGrid& grid, const QString& fileName);

// Asks for a file name (proposal `baseName`) and saves; a failed write shows
// "保存に失敗しました". False when cancelled or failed.
bool AskAndSaveSheet(TAdvStringGrid& grid, const QString& baseName);

} // namespace stratagraphy
