#pragma once

// Where the About box finds the document launcher its links are handed to,
// and whether it may be run. The launcher is always named by a full path,
// so no search of PATH can put another program in its place.

#include <QString>

namespace ui {

// The launcher at `launcher`, a full path or a path from the program's
// folder `programDir`, as the full path with no symbolic link on the way
// (the path as it is when it does not exist): the path that is checked and
// then run. The build's own start.exe is found this one way, from the
// program's folder, in the build tree and in the install tree alike.
QString ResolveLauncherPath(const QString& launcher, const QString& programDir);

// The launcher of this build, for the running program.
QString LauncherPath();

// Empty when the launcher at this full path may be run; otherwise why not,
// in words for the user. It may be run when it is a regular file and it and
// every folder on the way to it from "/" belong to root or to the user, none
// of them can be written by anyone else (by group or others), and none is a
// symbolic link. Then no other user can have put it there or can change it.
QString LauncherDistrust(const QString& path);

} // namespace ui
