#pragma once
// Shows a PictureBox in a window: paints its picture, resizes it with the widget and passes the
// mouse to it.
#include "platform/picture_box.h"
#include <QWidget>

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureBoxWidget(PictureBox& box, QWidget* parent = nullptr);
    ~PictureBoxWidget() override;
    PictureBox& box() { return box_; }
    QSize sizeHint() const override;

signals:
    void resized(); // the picture box was resized to the widget; its owner redraws

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PictureBox& box_;
    bool updatePending_ = false;
};
