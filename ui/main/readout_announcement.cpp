#include "ui/main/readout_announcement.h"

#include "ui/main/readout_label.h"

#include <QAccessible>
#include <QPointer>

namespace ui {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Qt 6.8 sends an announcement as AT-SPI's object:announcement, which Orca 48
// speaks and brailles as it is, with no role word and nothing kept in its list
// of notifications.
void AnnounceReadout(ReadoutLabel* readout) {
    QAccessibleAnnouncementEvent event(readout, readout->text());
    QAccessible::updateAccessibility(&event);
}

QAccessible::Id RegisterReadoutAnnouncement(ReadoutLabel* /*readout*/) { return 0; }

#else

namespace {

// The readout as its announcement carries it: a label named with the readout
// text, lying where the readout is painted. Screen readers braille, list and
// speak the text of the labels inside a notification.
class ReadoutAnnouncementText : public QAccessibleInterface {
public:
    // The announcement owns its label: the label never outlives it.
    ReadoutAnnouncementText(ReadoutLabel* label, QAccessibleInterface* announcement)
        : label_(label), announcement_(announcement) {}

    bool isValid() const override { return !label_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return announcement_->window(); }
    QAccessibleInterface* parent() const override { return announcement_; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? label_->text() : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override { return announcement_->rect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || !label_->isVisible();
        return state;
    }

private:
    QPointer<ReadoutLabel> label_;
    QAccessibleInterface* announcement_;
};

// Qt 6.4 has no announcement event: the announcement is a notification that
// comes into view each time a key leaves a readout. A notification that comes
// into view is spoken wherever the focus is (Orca says its role and then its
// label: "notification.", "12."), and its label is what a braille display
// shows and what the screen reader's list of notifications keeps. It is the
// readout's one child, lies where the readout is painted and has no object of
// its own.
//
// It has no name of its own (the readout would be spoken twice), and it is
// never showing: what the screen shows is the readout itself, so that a
// screen reader's review, which reads what is showing, finds the readout
// once. Its coming into view is the event alone.
class ReadoutAnnouncement : public QAccessibleInterface {
public:
    explicit ReadoutAnnouncement(ReadoutLabel* label)
        : label_(label),
          text_(QAccessible::registerAccessibleInterface(new ReadoutAnnouncementText(label, this))) {}
    ~ReadoutAnnouncement() override { QAccessible::deleteAccessibleInterface(text_); }
    ReadoutAnnouncement(const ReadoutAnnouncement&) = delete;
    ReadoutAnnouncement& operator=(const ReadoutAnnouncement&) = delete;
    ReadoutAnnouncement(ReadoutAnnouncement&&) = delete;
    ReadoutAnnouncement& operator=(ReadoutAnnouncement&&) = delete;

    bool isValid() const override { return !label_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* readout = parent();
        return readout != nullptr ? readout->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(label_.data());
    }
    // The label with the readout text is its one child.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::accessibleInterface(text_) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == QAccessible::accessibleInterface(text_) ? 0 : -1;
    }
    // Nothing of it is at any point of the screen: the readout is.
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text /*t*/) const override { return {}; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect area = label_->TextArea();
        return {label_->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = true;
        return state;
    }

private:
    QPointer<ReadoutLabel> label_;
    QAccessible::Id text_;
};

} // namespace

// The notification leaves view and comes back into it, which the Linux
// bridge sends as object:state-changed:showing.
void AnnounceReadout(ReadoutLabel* readout) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readout);
    QAccessibleInterface* announcement = accessible != nullptr ? accessible->child(0) : nullptr;
    if (announcement == nullptr) {
        return;
    }
    QAccessibleEvent hidden(announcement, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessible::Id RegisterReadoutAnnouncement(ReadoutLabel* readout) {
    return QAccessible::registerAccessibleInterface(new ReadoutAnnouncement(readout));
}

#endif

} // namespace ui
