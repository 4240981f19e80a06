// Builds: platform code reaches the platform layer's own headers.
#include "UserDefaults.h"
