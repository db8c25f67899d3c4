#pragma once

// Where the About box finds the document launcher its links are handed to,
// and whether it may be run. The launcher is always named by a full path,
// so no search of PATH can put another program in its place.

#include <QString>

namespace ui {

// configured: the launcher set for this build; empty for the calculator's
//   own start.exe. A relative setting is taken from the program's folder.
// programDir: the folder of the running calculator.
// buildLauncherDir: the build tree's folder of the calculator and of the
//   start.exe built with it.
// installedDir: the folder of the installed start.exe, relative to the
//   calculator's folder in the install tree.
// A calculator run from the build tree's folder uses the start.exe beside
// it; any other calculator is an installed one and uses the install tree's
// start.exe. There is no second choice: a start.exe found elsewhere (beside
// a copied program, say) is never used.
QString ResolveLauncherPath(const QString& configured, const QString& programDir,
                            const QString& buildLauncherDir, const QString& installedDir);

// The launcher of this build, for the running program.
QString LauncherPath();

// Empty when the launcher at this full path may be run; otherwise why not,
// in words for the user. It may be run when it is a regular file and it,
// every folder on the way to it from "/" and every folder a symbolic link
// on that way leads through belong to root or to the user, and none of
// them can be written by anyone else (by group or others). Then no other
// user can have put it there or can change it.
QString LauncherDistrust(const QString& path);

} // namespace ui
