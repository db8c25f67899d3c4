#include "ui/main/picture_box.h"

#include "ui/accessible_factory.h"

#include "resources/pictures.h"
#include "resources/resource_paths.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPen>

namespace ui {

namespace {

// The logo as screen readers see it: a picture, named by its spoken name.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}
};

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent), picture_(resources::ReadPicture(QString::fromLatin1(resources::LogoImage))) {
    InstallAccessible<PictureBox, PictureBoxAccessible>();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

const QImage& PictureBox::DensePicture() {
    if (!picture2xRead_) {
        picture2xRead_ = true;
        picture2x_ = resources::ReadPicture(QString::fromLatin1(resources::LogoImage2x));
        picture2x_.setDevicePixelRatio(2.0);
    }
    return picture2x_;
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.save();
    painter.setClipRect(inside);
    // The twice-as-large logo is read only where a high-density screen shows it.
    const bool dense = devicePixelRatioF() > 1.0 && !DensePicture().isNull();
    painter.drawImage(inside.topLeft(), dense ? picture2x_ : picture_);
    painter.restore();
    drawFrame(&painter);
    if (hasFocus()) {
        // The style's own focus frame is too faint to see on the picture.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(inside).adjusted(1, 1, -1, -1));
    }
}

} // namespace ui
