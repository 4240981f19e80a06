#include "LanguageSwitcher.h"

LanguageSwitcher &LanguageSwitcher::shared()
{
    static LanguageSwitcher switcher;
    return switcher;
}
