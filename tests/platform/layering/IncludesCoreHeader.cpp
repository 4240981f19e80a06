// Must not build: the platform layer sits below core and cannot see its headers.
#include "AppInfo.h"
