#pragma once

// Where the About box finds the document launcher its links are handed to.
// The launcher is always named by a full path, so no search of PATH can
// put another program in its place.

#include <QString>

namespace ui {

// configured: the launcher set for this build; empty for the calculator's
//   own start.exe. A relative setting is taken from the program's folder.
// programDir: the folder of the running calculator.
// installedDir: the folder of the installed start.exe, relative to the
//   calculator's folder in the install tree.
// The install tree's start.exe is preferred; in the build tree it stands
// beside the calculator. Without either, the install tree's path is
// returned, and starting it fails with a message to the user.
QString ResolveLauncherPath(const QString& configured, const QString& programDir,
                            const QString& installedDir);

// The launcher of this build, for the running program.
QString LauncherPath();

} // namespace ui
