/*
 * Declares Trimmed, a function without arguments that returns an int.
 */
#pragma once
int Trimmed();
