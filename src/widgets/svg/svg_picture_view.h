#pragma once

#include "widgets/svg/svg_picture.h"

#include <QWidget>

// Shows an SVG picture, as large as the picture states unless laid out otherwise; the picture
// keeps its proportions, centred in the view.
class SvgPictureView : public QWidget
{
    Q_OBJECT
public:
    explicit SvgPictureView(SvgPicture picture = {}, QWidget *parent = nullptr);

    const SvgPicture &picture() const { return m_picture; }
    void setPicture(SvgPicture picture);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SvgPicture m_picture;
};
