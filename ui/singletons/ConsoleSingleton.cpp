#include "ConsoleSingleton.h"

#include "Console.h"

void ConsoleSingleton::print(const QString &line)
{
    Console::print(line);
}
