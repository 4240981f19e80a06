#pragma once

namespace Appearance {

// Whether the desktop shows the dark appearance; false when there is no GUI application or its
// palette cannot tell.
bool isDark();

} // namespace Appearance
