#pragma once

#include "framework/text_style.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/text_overflow.h"
#include "widgets/view/watching_widget.h"
#include "widgets/view/width_cache.h"

#include <QList>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <optional>

class LinkIcon;

// Plain text (an event's summary, description or location) with the web addresses inside it
// shown as links: each link is its picture and word (`LinkInfo`, dotted underline) in the run of
// the text, and a tap on it opens the address (`Link::goto_`). A location on a single line
// without any address ends with a link to a map search of it. The text is trimmed and shown
// line by line; only the last line is cut (`maxLines`, `overflow`, `softWrap`), earlier lines
// wrap freely. The text is never read as markup. Assistive technology reads the whole text.
class StringRichText : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    // A run of a line: plain text, or a link with its label (the found text; empty for the map
    // link).
    struct Piece
    {
        QString text;
        std::optional<QUrl> url;
        friend bool operator==(const Piece &, const Piece &) = default;
    };

    StringRichText(const QString &text, TextStyle style = {}, bool isLocation = false,
                   QWidget *parent = nullptr);

    // The same finder as `LocationIcon`'s.
    static const QRegularExpression &rxFindUrls();
    // Whether a found text names its scheme (begins with "http" or "ftp").
    static bool rxIsUrl(const QString &found);
    // "\.(com|net|org|co|us|lo|app|info|inc|biz|dev)(\/|$)": a found text without a scheme
    // counts as an address only with one of these endings.
    static const QRegularExpression &rxBareUrlCheck();

    // The lines of a text and their pieces.
    static QList<QList<Piece>> lines(const QString &text, bool isLocation);

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return m_text; }

    void setOverflow(TextOverflow overflow);
    void setMaxLines(std::optional<int> lines);
    void setSoftWrap(bool wrap);

    // The links shown, in order (tests, and the opening of a tapped one).
    QList<QUrl> links() const;
    // The label of each link as shown.
    QStringList linkLabels() const;
    // The address of the link at a point of the view, none elsewhere.
    std::optional<QUrl> linkAt(const QPoint &point) const;
    // How many lines the last text line shows at the current width.
    int lastLineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct LinkEntry
    {
        QUrl url;
        QString label;
        LinkIcon *siteIcon = nullptr; // for sites without a built-in picture
    };

    void build();
    // The text, its look or its cut changed: the kept height and size are laid out anew.
    void forgetLayout();
    void updateIconResource(int index);
    // Lays the document out at `width`; answers the height shown, the last block cut after
    // `maxLines` lines.
    double layOut(QTextDocument &document, double width) const;
    double shownHeight(const QTextDocument &document) const;

    QString m_text;
    TextStyle m_style;
    bool m_isLocation;
    TextOverflow m_overflow = TextOverflow::clip;
    std::optional<int> m_maxLines;
    bool m_softWrap = true;
    QList<QList<Piece>> m_lines;
    QList<LinkEntry> m_links;
    std::unique_ptr<QTextDocument> m_document;
    std::optional<int> m_pressed;
    // The height at a width and the preferred size, each laid out once until the text, its look
    // or its cut changes: a layout asks them many times, and a long text (an agenda of
    // thousands of lines) takes long to lay out.
    mutable WidthCache<int> m_heights;
    mutable std::optional<QSize> m_sizeHint;
};
