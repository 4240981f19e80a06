#pragma once

#include <QString>

class BrisvaleApp;

// One launch of the app, driven like a person would drive it. Returns the process's exit code:
// 0 when every step went as expected, otherwise 1 after an "e2e: ..." line.
int runPhase(const QString &phase, BrisvaleApp &app);
