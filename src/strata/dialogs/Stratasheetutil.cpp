/*
 * Matches the information objects to the document's data sets and layers, and saves a sheet under
 * a name the user picks. BringInformationInStep adds missing objects, removes those left over and
 * only then compares layer records, so the last pass sees just the objects that stay.
 * AskAndSaveSheet obtains the path and passes it to SaveSheetByExtension.
 */
#include "strata/dialogs/Stratasheetutil.h"

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Savewholegrid.h"
#include "platform/Messageservice.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"

#include <set>
#include <vector>

namespace stratagraphy {

void BringInformationInStep(TLayerInformation& information)
{
    TGroupManager* groups = GetCurrentGroupManager();
    std::set<int32_t> groupIds;
    if (groups) {
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            const int32_t id = groups->GetGroup(i)->GetId();
            groupIds.insert(id);
            if (!information.FindObject(id))
                information.OnGroupChanged(1, id);
        }
    }
    // The ids are gathered first because removing an object changes the list this loop walks by
    // index.
    std::vector<int32_t> gone;
    for (int i = 0; i < information.GetObjectCount(); ++i) {
        const int32_t id = information.GetObject(i)->GetGroupId();
        if (!groupIds.count(id))
            gone.push_back(id);
    }
    for (int32_t id : gone)
        information.OnGroupChanged(3, id);
    // Objects that still name no data set (an unset id) cannot be shown.
    std::vector<int32_t> layerIds;
    if (TStratagraphyManager* strata = GetCurrentStratagraphyManager())
        for (int i = 0; i < strata->GetLayerManager().GetLayerCount(); ++i)
            layerIds.push_back(strata->GetLayerManager().GetLayer(i)->GetId());
    for (int i = 0; i < information.GetObjectCount(); ++i) {
        TLayerInformationObject* object = information.GetObject(i);
        // Comparing the counts first keeps the index into layerIds in range. The order counts too:
        // records 1, 3, 2 against layers 1, 2, 3 differ at k = 1 and cause a rebuild.
        bool same = object->GetDataCount() == static_cast<int>(layerIds.size());
        for (int k = 0; same && k < object->GetDataCount(); ++k)
            same = object->GetData(k)->GetLayerId() == layerIds[static_cast<size_t>(k)];
        if (!same)
            object->Rebuild();
    }
}

bool SaveSheetByExtension(const TAdvStringGrid& grid, const QString& fileName)
{
    return quarn::advstringgrid::SaveWholeGridByExtension(grid, fileName);
}

bool AskAndSaveSheet(TAdvStringGrid& grid, const QString& baseName)
{
    // Goes in as the proposed name and comes back as the chosen path.
    QString path = baseName;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("シートを保存"), quarn::advstringgrid::WholeGridSaveFilter(), QStringLiteral("txt"), path))
        return false;
    // Done only after a name was chosen, so cancelling leaves an open cell editor alone.
    grid.HideInplaceEdit();
    if (SaveSheetByExtension(grid, path))
        return true;
    quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
    return false;
}

} // namespace stratagraphy
