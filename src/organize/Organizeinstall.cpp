#include "organize/Organizeinstall.h"

#include "document/Registryseam.h"
#include "document/Testdatamanager.h"
#include "organize/Organizemanager.h"
#include "organize/Testdataitems.h"

namespace organize {

void InstallOrganizeFramework()
{
    SetOrganizeRegistryFactory([](TDataManager* document) -> std::shared_ptr<TOrganizeRegistry> {
        return std::make_shared<TOrganizeManager>(document);
    });
    SetTestDataFactory([](int32_t code) -> std::shared_ptr<TBasicTestDataObject> { return CreateTestDataItem(code); });
}

} // namespace organize
