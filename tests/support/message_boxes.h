#pragma once

// Answers the message boxes a test makes the program show, so that a modal
// box does not stop the test. While an answerer lives it notes every
// message box as it is shown, and answers it inside the box's own event
// loop: it runs what the test wants done while the box is open, then clicks
// the box's OK button (a box without one it rejects). A box that opens
// while another is being answered is answered too. A modal window that is
// no message box is noted by its class and closed.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace test_support {

// A message box as it was shown.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    qsizetype buttonCount = 0;
    bool okPresent = false;
};

class MessageBoxAnswerer : public QObject {
public:
    // whileOpen runs inside the loop of each box, before its OK is clicked.
    explicit MessageBoxAnswerer(std::function<void()> whileOpen = {})
        : whileOpen_(std::move(whileOpen)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~MessageBoxAnswerer() override { QApplication::instance()->removeEventFilter(this); }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer(MessageBoxAnswerer&&) = delete;
    MessageBoxAnswerer& operator=(MessageBoxAnswerer&&) = delete;

    // The boxes shown, in order.
    const QList<SeenBox>& Seen() const { return seen_; }
    // The boxes shown since the last call.
    QList<SeenBox> TakeSeen() { return std::exchange(seen_, {}); }
    // The classes of the modal windows shown that were no message box.
    const QStringList& OtherModalWindows() const { return otherModals_; }
    // How many boxes the program deleted while they were being answered.
    int DeletedWhileOpen() const { return deletedWhileOpen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr) {
            seen_.push_back({box->text(), box->windowTitle(), box->icon(), box->windowModality(),
                             box->buttons().size(), box->button(QMessageBox::Ok) != nullptr});
        } else if (!window->isWindow() || !window->isModal()) {
            return false;
        }
        // Runs in the next loop, which is the box's own when it is modal.
        QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] { Answer(shown); });
        return false;
    }

private:
    void Answer(const QPointer<QWidget>& window) {
        if (window.isNull() || !window->isVisible())
            return;
        if (qobject_cast<QMessageBox*>(window.data()) == nullptr) {
            otherModals_ << QString::fromLatin1(window->metaObject()->className());
            window->close();
            return;
        }
        if (whileOpen_)
            whileOpen_();
        auto* box = qobject_cast<QMessageBox*>(window.data());
        if (box == nullptr) {
            ++deletedWhileOpen_;
            return;
        }
        if (!box->isVisible()) // closed while it was being answered
            return;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    }

    std::function<void()> whileOpen_;
    QList<SeenBox> seen_;
    QStringList otherModals_;
    int deletedWhileOpen_ = 0;
};

} // namespace test_support
