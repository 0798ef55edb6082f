#pragma once

#include "framework/lifeline.h"
#include "widgets/view/width_cache.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QUrl>

class QPainter;
class QTextDocument;
class QTextFragment;
class QWidget;

// HTML text from the service (a chat message), laid out for a view that paints it itself (the
// chat bubble): no widget of its own, so a list of hundreds of bubbles makes no text editor per
// message. The view measures it (`heightForWidth`), paints it (`paint`), finds the link or the
// text position under the pointer and keeps the selection the pointer makes (`textCursor`).
// A link to a person's picture ("avatar:...id=<digits>") opens that person's dialog
// (`PersonaDialogOpener`); every other link opens through `corvaneUrl`, which opens only http
// and https addresses and signs in only on the service's own hosts.
//
// The HTML is outside input: it runs nothing and loads no style sheet. Its pictures at http and
// https addresses load through the shared picture loader (`NetworkImageLoader`, which carries
// no session and caps size and time), at most `maxPictureWidth` wide; every other picture
// (files, shares, data) stays blank and takes no room, as does a picture while it loads or when
// it fails (`changed` tells the view when one arrived). Text and links take the view's body
// text and the brand blue; the text's colour is given at each paint, so it can ease without
// a new layout.
//
// Its text is laid out once per width: the HTML goes into the document when it is first
// measured or painted, at that width; each width's height is kept; the shaped lines are kept
// for painting. `layoutCount` tells how often it was laid out.
class CorvaneHtml : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxPictureWidth = 400;

    // `view` paints the text: its theme and text scale give the font, and dialogs and links
    // open for it.
    CorvaneHtml(const QString &content, QWidget *view);
    ~CorvaneHtml() override;

    // "^avatar\:.*id=([0-9]*)": its group is the person's identifier.
    static const QRegularExpression &rHrefAvatar();

    const QString &content() const { return m_content; }
    // Shows other HTML (nothing happens for the same).
    void setContent(const QString &content);

    // Takes the font and the link colour of the view's theme and text scale; true when they
    // changed (the text is then laid out anew when next measured).
    bool restyle();

    // Handles a tapped link's address.
    void openLink(const QString &href);

    // The document with the content in it.
    QTextDocument *document() const;

    // The text as a screen reader tells it: lines as the text breaks them, and each picture as
    // "Picture: " and its alternative text (else its file's name), where the document's plain
    // text has only an object character that tells nothing.
    QString accessibleText() const;

    // How often its text has been laid out: for a new text or font, a picture that arrived and
    // each new width.
    int layoutCount() const { return m_layouts; }
    // The width it is laid out at now; 0 before any.
    int laidOutWidth() const;

    int heightForWidth(int width) const;
    // Paints the text laid out at `width` with its top left at `origin`, in `color` where the
    // text names none, the selection in the view's highlight.
    void paint(QPainter &painter, const QPointF &origin, int width, const QColor &color,
               const QRectF &clip) const;

    // At a point of the text laid out at the width it has (0, 0 its top left): the link's
    // address, else empty; the position in the text nearest to it.
    QString anchorAt(const QPointF &point) const;
    int positionAt(const QPointF &point) const;
    // The box of the text position `position`, in the text's coordinates.
    QRectF cursorRect(int position) const;

    // A link of the text: its address, its words and the box they take (on the line where the
    // link starts; in the text's coordinates).
    struct Link
    {
        QString href;
        QString text;
        QRectF box;
        // Where its words lie in the text.
        int start = 0;
        int end = 0;
    };
    // The links in the order of the text.
    QList<Link> links() const;

    // The selection the pointer made (a cursor with an anchor); none selects nothing.
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    QString selectedText() const;

Q_SIGNALS:
    // A picture arrived: the text is higher now and paints anew.
    void changed();

private:
    // Puts waiting HTML into the document.
    void applyHtml() const;
    // The words of a piece of the document, its pictures told by their alternative text.
    static QString spokenText(const QTextFragment &fragment);
    // Lays the text out at `width` unless it is laid out there.
    void layOut(int width) const;
    QVariant loadResource(int type, const QUrl &name);
    QCoro::Task<> loadPicture(QUrl url);
    static QImage fitPicture(const QImage &image);

    QPointer<QWidget> m_view;
    QTextDocument *m_document;
    QString m_content;
    // The content waits for a width before it goes into the document.
    mutable bool m_htmlWaits = true;
    mutable int m_layouts = 0;
    // Heights by width since the text or its font last changed: layouts ask for them often.
    mutable WidthCache<int> m_heights;
    QTextCursor m_cursor;
    // Pictures on their way.
    QSet<QUrl> m_loading;
    Lifeline m_lifeline;

    friend class CorvaneHtmlDocument;
};
