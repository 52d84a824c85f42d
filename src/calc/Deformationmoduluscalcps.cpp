#include "calc/Deformationmoduluscalccolumn.h"

namespace calc::deformation_modulus {

std::shared_ptr<TBasicColumn> MakePSColumn(TBasicCalcData*, const QString&, bool)
{
    // The S-wave-velocity method needs the wave and unit-weight sheets.
    return {};
}

} // namespace calc::deformation_modulus
