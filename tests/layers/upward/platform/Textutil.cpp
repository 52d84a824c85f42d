/*
 * Defines Trimmed returning zero, and includes the grid header as well.
 */
#include "platform/Textutil.h"

#include <QString>
#include "grid/Advstringgrid.h"

int Trimmed() { return 0; }
