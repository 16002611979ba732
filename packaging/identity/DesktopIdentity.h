#pragma once

/// Gives the running application its icon, in every size the program ships, and the name of its
/// launcher entry, so that the window, the task bar and the desktop's menu all show the same icon.
/// Call it once, right after the QApplication is created.
void applyDesktopIdentity();
