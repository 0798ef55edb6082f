#pragma once

#include "widgets/view/watching_widget.h"

#include <QUrl>

class NetworkPicture;

// The signed-in user's picture on the profile page: covering a square box (cropped, not
// stretched), clipped to a circle. Nothing shows while it loads; a picture that fails shows
// the broken-picture icon in its place. Pictures come through the shared picture loader, which
// fetches only http and https addresses and sends no cookie.
class ProfileAvatar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int side = 100;

    explicit ProfileAvatar(const QUrl &url, QWidget *parent = nullptr);

    NetworkPicture *picture() const { return m_picture; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    NetworkPicture *m_picture;
};
