#pragma once

#include "widgets/view/view_watcher.h"

#include "framework/lifeline.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QUrl>

#include <QRegularExpression>
#include <QTextBrowser>
#include <optional>

// HTML text from the service (a chat message) shown read-only in a selectable area whose text
// can be copied with the standard context menu. A link to a person's picture
// ("avatar:...id=<digits>") opens that person's dialog (`PersonaDialogOpener`); every other
// link opens through `corvaneUrl`, which opens only http and https addresses and signs in only
// on the service's own hosts.
//
// The HTML is outside input: it runs nothing and loads no style sheet. Its pictures at http and
// https addresses load through the shared picture loader (`NetworkImageLoader`, which carries
// no session and caps size and time), at most `maxPictureWidth` wide; every other picture
// (files, shares, data) stays blank and takes no room, as does a picture while it loads or when
// it fails. Text and links take the theme's body text and the brand blue; the text's colour can
// be changed without laying it out again (`setTextColor`).
//
// Its text is laid out once per width: the HTML goes into the document when it is first
// measured or shown, at that width; each width's height is kept; the shaped lines are kept for
// painting. `layoutCount` tells how often it was laid out.
class CorvaneHtml : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int maxPictureWidth = 400;

    explicit CorvaneHtml(const QString &content, QWidget *parent = nullptr);
    ~CorvaneHtml() override;

    // "^avatar\:.*id=([0-9]*)": its group is the person's identifier.
    static const QRegularExpression &rHrefAvatar();

    const QString &content() const { return m_content; }
    // Shows other HTML (nothing happens for the same).
    void setContent(const QString &content);

    // Handles a tapped link's address.
    void openLink(const QString &href);

    // The colour of text that names none (a message's own colours stay); it only repaints.
    void setTextColor(const QColor &color);

    // The document with the content in it (the HTML waits until the view is measured or shown).
    QTextDocument *document() const;

    // How often its text has been laid out: for a new text or font, a picture that arrived and
    // each new width.
    int layoutCount() const { return m_layouts + m_quietLayouts; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    // Puts waiting HTML into the document (laid out at the width it has, if any).
    void applyHtml() const;
    void showHtml();
    // Lays the text out at the view's width when it has another one, before it shows or paints.
    void fitToView();
    // Lays the text out at `width` without the text edit hearing it.
    void layOutQuietly(int width) const;
    QCoro::Task<> loadPicture(QUrl url);
    static QImage fitPicture(const QImage &image);
    void relayout();

    QString m_content;
    // The content waits for a width before it goes into the document.
    mutable bool m_htmlWaits = false;
    // Whether the theme's font and link colour were given.
    bool m_styled = false;
    int m_layouts = 0;
    mutable int m_quietLayouts = 0;
    // Heights by width since the text or its font last changed: layouts ask for them often.
    mutable QHash<int, int> m_heights;
    ViewWatcher m_watcher;
    // Pictures on their way.
    QSet<QUrl> m_loading;
    Lifeline m_lifeline;
};
