/*
 * Defines Trimmed, which takes no argument and returns zero.
 */
#include "platform/Textutil.h"

#include <QString>

int Trimmed() { return 0; }
