#pragma once

// How a widget class of the program shows itself to screen readers: Qt asks
// every installed factory for the interface of each object by its class
// name, and the factory of a class answers for objects of that very class.

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

namespace ui {

// From now on screen readers see every Widget (a class of the program,
// with Q_OBJECT) through a new Accessible(widget). The factory is installed
// once, however often this is called: a widget calls it when it is made.
template <typename Widget, typename Accessible> void InstallAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className != QLatin1String(Widget::staticMetaObject.className()))
                    return nullptr;
                auto* widget = qobject_cast<Widget*>(object);
                return widget != nullptr ? new Accessible(widget) : nullptr;
            });
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace ui
