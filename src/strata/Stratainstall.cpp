/*
 * Registers the factory by which a document gets its own TStratagraphyManager, created with that
 * document as its owner.
 */
#include "strata/Stratainstall.h"

#include "document/Registryseam.h"
#include "strata/Stratagraphymanager.h"

namespace stratagraphy {

void InstallStrataFramework()
{
    SetStrataRegistryFactory([](TDataManager* document) -> std::shared_ptr<TStrataRegistry> {
        return std::make_shared<TStratagraphyManager>(document);
    });
}

} // namespace stratagraphy
