/*
 * Declares Trimmed, the function defined in the source file beside it.
 */
#pragma once
int Trimmed();
