#pragma once
// Registers the laboratory and in-situ test list windows with the organize registry's
// window table (by folded kind) and the result table with the take-in tab.
// main() and the window tests call it once, before any window opens.

void InstallTestWindows();
