#pragma once

// How both windows are built. A window describes its controls in one table
// of ui::Control, one row a control, in the order the controls are made
// (the order in which the window lists its children, and screen readers
// list them). ui::BuildControls makes each row's widget with the row's
// maker, gives it what every control has (its name, its place in twips at
// the window's logical DPI, its spoken name, tooltip, font and the part it
// plays as a button), and sets the focus order from the rows' tab
// positions. It hands back the widgets it made, in the table's order: the
// window keeps those it works with, each at its row (ui::Row, worked out
// when the program is compiled), and places itself with ui::CentreOnScreen
// when it is first shown.

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QFont;

namespace ui {

// A font of the design, drawn with its look-alike (ui/fonts.h).
struct FontSpec {
    std::string_view family;
    double points;
    bool bold;
    bool underline;
};

QFont MakeFont(const FontSpec& design);

// The part a button plays in its window.
enum class Role : std::uint8_t {
    None,
    // Pressed by Enter wherever the focused control leaves the key.
    Default,
    // The default button, which stays the default while another button has
    // the focus (it is not auto-default); the window has Escape press it too.
    DefaultAndCancel,
};

struct Control;

// Makes the widget of one control, a child of window, as that window draws
// the control's kind.
using MakeWidget = QWidget* (*)(const Control& control, QWidget& window);

struct Control {
    std::string_view name; // the control's name, or its array's name
    int index;             // the element of a control array, or -1
    MakeWidget kind;
    std::string_view caption;
    std::string_view spoken;      // the name screen readers speak; empty: the widget's own
    int left, top, width, height; // twips, from the top-left of the client area
    int tabIndex;                 // place in the focus order; -1 never takes the focus
    const FontSpec* font;         // nullptr: the window's font
    Role role;
    // Rows without a tool tip leave it out; g++ (-Wmissing-field-initializers)
    // accepts that only from a member with an initializer of its own, which
    // clang-tidy 19 takes for redundant.
    std::string_view toolTip = {}; // NOLINT(readability-redundant-member-init)
};

// The kind both windows share: a push button that Enter presses while it
// has the focus, as Space does.
QWidget* MakeButton(const Control& control, QWidget& window);

// UTF-8 text of a table, for Qt.
QString ToQString(std::string_view text);

// The object name of a control: its name, or "Name(Index)" for an element
// of a control array.
QString ControlName(const Control& control);

// The widgets of a window's controls, one a row of its table.
class Built {
public:
    explicit Built(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)) {}

    // The widget of the table's row. A control of another class than its
    // row makes is a fault of the program: it ends at once, naming the
    // control, in every build.
    template <typename Widget> Widget* At(std::size_t row) const {
        auto* widget = qobject_cast<Widget*>(widgets_.at(row));
        if (widget == nullptr) {
            qFatal("the control %s is no %s", qPrintable(widgets_.at(row)->objectName()),
                   Widget::staticMetaObject.className());
        }
        return widget;
    }

private:
    std::vector<QWidget*> widgets_;
};

// Makes every control of the table on window, in the table's order, and
// gives the focus order: the controls with a tab position in ascending
// order, the first of them with the focus.
Built BuildControls(QWidget& window, std::span<const Control> table);

// The row of the control with this name (and index, for an element of a
// control array) in a table. Worked out when the program is compiled: a
// name missing from the table stops the build.
consteval std::size_t Row(std::span<const Control> table, std::string_view name, int index = -1) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].name == name && table[row].index == index)
            return row;
    }
    throw "no control of that name in the table";
}

// Places a top-level window in the middle of the available area of the
// screen it opens on (its frame included).
void CentreOnScreen(QWidget& window);

} // namespace ui
