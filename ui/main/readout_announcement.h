#pragma once

// How the readout reaches a screen reader while the focus stays on the keys.
// Screen readers speak the text changes of the focused control only, so each
// readout a key leaves is announced: spoken and brailled wherever the focus
// is. Qt 6.8 and later send an announcement of their own (Orca 48 speaks and
// brailles its text alone, and keeps nothing of it); before 6.8 the readout
// has an accessible notification that comes into view (Orca 43 says the word
// "notification" and then the readout, and keeps it in its list of
// notifications).

#include <QAccessible>

namespace ui {

class ReadoutLabel;

// Has screen readers speak and braille the readout's text now.
void AnnounceReadout(ReadoutLabel* readout);

// What the announcement needs under the readout's accessible object: the
// registered notification, to be the readout's one child and deleted with it,
// or 0 where Qt announces without one.
QAccessible::Id RegisterReadoutAnnouncement(ReadoutLabel* readout);

} // namespace ui
