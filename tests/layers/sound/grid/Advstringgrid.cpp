#include "grid/Advstringgrid.h"

#include "platform/Textutil.h"
#include "sheet/Quarnsheet.h"
#include "nlohmann/json.hpp"
