/*
 * Turns a table of rows into child widgets in two passes. The first makes each row's widget and
 * sets it up from the row; the second chains the focus, which needs the widgets to exist already.
 * Both rely on the widget list running parallel to the table, so one row number finds the control
 * and its widget.
 */
#include "ui/form.h"

#include "ui/fonts.h"
#include "ui/twips.h"

#include <QFont>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The part the button plays, given by its row.
void GiveRole(const Control& control, QWidget& widget) {
    if (control.role == Role::None)
        return;
    auto* button = qobject_cast<QPushButton*>(&widget);
    if (button == nullptr) {
        qFatal("the control %s plays the part of a button but is none",
               qPrintable(ControlName(control)));
    }
    if (control.role == Role::DefaultAndCancel)
        button->setAutoDefault(false);
    button->setDefault(true);
}

// Chains the controls that take the focus in the order of their tab
// positions; the first of them has the focus when the window opens.
void SetTabOrder(std::span<const Control> table, const std::vector<QWidget*>& widgets) {
    std::vector<std::pair<int, QWidget*>> order;
    for (std::size_t row = 0; row < table.size(); ++row) {
        // Position 0 is a real place in the order; only negative ones are left out.
        if (table[row].tabIndex >= 0)
            order.emplace_back(table[row].tabIndex, widgets[row]);
    }
    if (order.empty())
        return;
    // Rows stand in the order of making, so tab positions 7, 8, 0 become 0, 7, 8 here. Two rows
    // with the same position would have no fixed order between them.
    std::ranges::sort(order, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    order.front().second->setFocus(Qt::OtherFocusReason);
}

} // namespace

QFont MakeFont(const FontSpec& design) {
    QFont font = DesignedFont(ToQString(design.family), design.points, design.bold);
    if (design.underline)
        font.setUnderline(true);
    return font;
}

QWidget* MakeButton(const Control& control, QWidget& window) {
    auto* button = new QPushButton(ToQString(control.caption), &window);
    // Qt turns this on by itself only for buttons inside a QDialog; in other windows Enter would
    // not press the focused button.
    button->setAutoDefault(true);
    return button;
}

QString ToQString(std::string_view text) {
    // A string_view need not end in a null character, so its length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ControlName(const Control& control) {
    if (control.index < 0)
        return ToQString(control.name);
    return QStringLiteral("%1(%2)").arg(ToQString(control.name)).arg(control.index);
}

Built BuildControls(QWidget& window, std::span<const Control> table) {
    const Twips twips = Twips::Of(window);
    std::vector<QWidget*> widgets;
    widgets.reserve(table.size());
    for (const Control& control : table) {
        QWidget* widget = widgets.emplace_back(control.kind(control, window));
        // Has to follow the maker: MakeButton turns auto-default on, and the role may turn it off
        // again.
        GiveRole(control, *widget);
        widget->setObjectName(ControlName(control));
        if (!control.toolTip.empty())
            widget->setToolTip(ToQString(control.toolTip));
        widget->setGeometry(twips.Rect(control.left, control.top, control.width, control.height));
        if (!control.spoken.empty())
            widget->setAccessibleName(ToQString(control.spoken));
        if (control.font != nullptr)
            widget->setFont(MakeFont(*control.font));
        // Keeps a mouse click from giving the focus too, not just the Tab key.
        if (control.tabIndex < 0)
            widget->setFocusPolicy(Qt::NoFocus);
    }
    SetTabOrder(table, widgets);
    return Built(std::move(widgets));
}

void CentreOnScreen(QWidget& window) {
    const QScreen* where = window.screen();
    if (where == nullptr)
        return;
    // move() places the corner of the frame, so the frame's size is centred: 500 wide in an area
    // of 1920 from 0 lands at 710.
    window.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.frameGeometry().size(),
                                    where->availableGeometry())
                    .topLeft());
}

} // namespace ui
