/*
 * Hands QML one process-wide object, made on the first create call, whose print passes each line
 * to Console::print.
 */
#include "ConsoleSingleton.h"

#include "Console.h"
#include "OwnedByProcess.h"

ConsoleSingleton *ConsoleSingleton::create(QQmlEngine *, QJSEngine *)
{
    static auto *console = new ConsoleSingleton;
    return ownedByProcess(console);
}

void ConsoleSingleton::print(const QString &line)
{
    Console::print(line);
}
