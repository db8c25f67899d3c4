#pragma once

// Answers the message boxes a test makes the program show: every few
// milliseconds it looks for a visible message box, notes what it showed and
// closes it with its OK button, so that a modal box does not stop the test.

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace test_support {

struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    qsizetype buttonCount = 0;
    bool okPresent = false;
};

class MessageBoxCloser {
public:
    MessageBoxCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible()) {
                    continue;
                }
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                seen_.push_back({box->text(), box->windowTitle(), box->icon(), box->windowModality(),
                                 box->buttons().size(), ok != nullptr});
                if (ok != nullptr) {
                    ok->click();
                } else {
                    box->reject();
                }
                return;
            }
        });
        timer_.start();
    }

    const QList<SeenBox>& Seen() const { return seen_; }

private:
    QTimer timer_;
    QList<SeenBox> seen_;
};

} // namespace test_support
