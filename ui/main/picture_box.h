#pragma once

// Picture1: the partner logo in a bordered box. The picture is drawn at its
// own size from the top-left corner of the box and cut off by the box, never
// scaled; on a high-density screen its twice-as-large rendering is used.
// The box takes the focus in the tab order but does nothing with keys, so
// Enter there reaches the window (and its default button). Screen readers
// see it as a picture, named by its spoken name.
//
// The picture is painted straight from the pixels built into the program,
// with no copy of it in the screen's format: the logo is painted only when
// the window is exposed, and a copy would double the memory it takes.

#include <QFrame>
#include <QImage>

namespace ui {

class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The picture at its own size (device-independent pixels).
    QSize PictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& DensePicture();

    QImage picture_;
    QImage picture2x_;
    bool picture2xRead_ = false;
};

} // namespace ui
