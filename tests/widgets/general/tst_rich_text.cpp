/*
 * Checks how text widgets find, label and open links, space paragraphs, highlight matches and load
 * pictures in HTML. Where a static function splits the text, a table tests it without a widget,
 * and a separate test looks at what the widget makes of the result. Opened links and personas go
 * to recording openers and the picture comes from a fake service, so a test acts first and then
 * reads back what was asked for. Tests that need an opener install it themselves before acting,
 * while the icon finder is replaced before every test and the process state is reset after it.
 */
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/test_await.h"
#include "utils/corvane/persona.h"
#include "utils/platform/site_icon_finder.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/links/site.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/text/highlight_match_text.h"
#include "widgets/general/text/paragraph_text.h"

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

#include "test_registry.h"

namespace {

using RichPieces = QList<StringRichText::Piece>;

// "text" for plain pieces and "[label](url)" for links, so the tables read as the line shows.
QString richPiecesText(const QList<RichPieces> &lines)
{
    // Lines are joined with a bar, so a sample text that itself held a bar would make the expected
    // string ambiguous.
    QStringList out;
    for (const auto &line : lines) {
        QString text;
        for (const auto &piece : line) {
            // The url decides the form, not the text: a link piece with an empty text still
            // appears, as "[](url)". The map link rows rely on this.
            if (piece.url)
                text += QStringLiteral("[%1](%2)")
                            .arg(piece.text, piece.url->toString(QUrl::FullyEncoded));
            else
                text += piece.text;
        }
        out.append(text);
    }
    return out.join(QLatin1Char('|'));
}

// Stands in for the dialog opener and shows nothing. It keeps only the ids, in the order they were
// opened, so a test can compare them with a plain string list.
class RecordingPersonaOpener : public PersonaDialogOpener
{
public:
    QStringList opened;
    void open(QWidget *, QSharedPointer<Persona> persona) override { opened.append(persona->id()); }
};

// Answers no site icon, so that no test asks a real site.
class SilentSiteIconFinder : public SiteIconFinder
{
public:
    // The co_return makes this a coroutine, so callers can await it like a real search; it answers
    // without looking at the address.
    QCoro::Task<std::optional<QUrl>> find(QUrl) override { co_return std::nullopt; }
};

} // namespace

// Qt Test runs the private slots as tests and pairs each slot with the one of the same name ending
// in _data, whose rows it fetches by column name. A renamed column must therefore be changed in
// both slots.
class TestRichText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends the standard paths to separate test folders, so that the user's own
        // settings and caches are not touched. It has to be set before other code asks for a path.
        QStandardPaths::setTestModeEnabled(true);
        Site::initSites();
    }
    // Qt Test calls this before each data row too, not just once per slot, so every row starts
    // with a fresh finder.
    void init() { SiteIconFinder::setInstance(std::make_shared<SilentSiteIconFinder>()); }
    void cleanup() { ProcessState::reset(); }

    void addressesInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isLocation");
        QTest::addColumn<QString>("pieces");
        // The label stays as typed, while the target gets the https scheme that the text lacks.
        QTest::newRow("bare address with a listed ending between words")
            << "Notes at www.example.com/notes today" << false
            << "Notes at [www.example.com/notes](https://www.example.com/notes) today";
        // The link runs on to the end of the word, so ")." belongs to both the label and the
        // target. The last ")" of the expected string is not from the text: it closes the
        // "[label](url)" form.
        QTest::newRow("punctuation stays with the address")
            << "(see https://example.org/a)." << false
            << "(see [https://example.org/a).](https://example.org/a).)";
        QTest::newRow("ending outside the list stays plain")
            << "Call example.de now" << false << "Call example.de now";
        // Starting with "http" does not count as having a scheme: without "://" the whole word is
        // kept and https is put before it.
        QTest::newRow("http without slashes is given https")
            << "httpexample.com" << false << "[httpexample.com](https://httpexample.com)";
        // Each line is trimmed by itself and gives its own list of pieces, hence the bar between
        // "x)" and "two".
        QTest::newRow("two lines trimmed")
            << "  one https://ab.example/x\ntwo  " << false
            << "one [https://ab.example/x](https://ab.example/x)|two";
        // The blanks around "Room 4" are trimmed first, then one blank and a link piece follow.
        // That piece has no text of its own, and the blank inside the query is encoded as %20.
        QTest::newRow("location without address gets a map link")
            << " Room 4 " << true << "Room 4 [](https://maps.google.com/?q=Room%204)";
        // A map link is added just for a single line without an address; a second line is enough
        // to leave it out, even when the text is marked as a location.
        QTest::newRow("location on two lines gets none")
            << "Room 4\nBuilding B" << true << "Room 4|Building B";
        QTest::newRow("location with an address gets none")
            << "https://zoom.us/j/1" << true << "[https://zoom.us/j/1](https://zoom.us/j/1)";
        QTest::newRow("not a location gets none") << "Room 4" << false << "Room 4";
    }

    void addressesInText()
    {
        QFETCH(QString, text);
        QFETCH(bool, isLocation);
        QFETCH(QString, pieces);
        QCOMPARE(richPiecesText(StringRichText::lines(text, isLocation)), pieces);
    }

    void linksShowTheirWord()
    {
        StringRichText view(QStringLiteral("Meet https://meet.google.com/x or www.example.com"), {},
                            false);
        // The widget's labels differ from the pieces' texts: the meeting address is shown as a
        // word, the unknown site keeps its address, and the map link, whose piece has an empty
        // text, gets the word "map".
        QCOMPARE(view.linkLabels(), QStringList({"conference", "www.example.com"}));
        StringRichText place(QStringLiteral("Room 4"), {}, true);
        QCOMPARE(place.linkLabels(), QStringList{"map"});
    }

    void tappingALinkInTextOpensIt()
    {
        const auto opener = RecordingUrlOpener::install();
        StringRichText view(QStringLiteral("go https://example.org/x"), {}, false);
        // The height follows from the width, as the text wraps; half of it then lies on the single
        // line of text, where the scan below looks.
        view.resize(400, view.heightForWidth(400));
        view.show();
        QPoint onLink;
        for (int x = 0; x < 400 && onLink.isNull(); ++x) {
            // The scan finds the link's left edge whatever the font. Eight pixels more put the
            // click inside the link and not on its border.
            if (view.linkAt(QPoint(x, view.height() / 2)))
                onLink = QPoint(x + 8, view.height() / 2);
        }
        QVERIFY(!onLink.isNull());
        QTest::mouseClick(&view, Qt::LeftButton, {}, onLink);
        // The comparison is retried while events are handled, so the link may be opened after the
        // click has returned.
        QTRY_COMPARE(opener->opened, QList<QUrl>{QUrl("https://example.org/x")});
    }

    void onlyTheLastLineIsCut()
    {
        // Forty words make 199 characters, far too many for one row at the width of 200 used
        // below.
        const QString longLine = QStringLiteral("word ").repeated(40).trimmed();
        StringRichText view(longLine + QLatin1Char('\n') + longLine, {}, false);
        const int free = view.heightForWidth(200);
        // The limit counts rows of the last line of the text, not of the whole text.
        view.setMaxLines(1);
        const int cut = view.heightForWidth(200);
        QVERIFY2(cut < free, qPrintable(QStringLiteral("%1 / %2").arg(cut).arg(free)));
        // The first line still wraps over several lines, the last shows one.
        StringRichText single(longLine, {}, false);
        single.setMaxLines(1);
        // The single line gives the height of one row. If the cut text is more than two rows high
        // and its last line takes one, the first line must take more than one, so it was not cut.
        QVERIFY(cut > single.heightForWidth(200) * 2);
    }

    void paragraphGaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rows");
        // Each line break between two shown lines gives one gap. Here there are two breaks, so two
        // gaps, and the empty line has no row of its own.
        QTest::newRow("line, empty, line") << "a\n\nb"
                                           << "a,gap,gap,b";
        // A line of blanks counts as empty, and empty lines before the first shown line leave no
        // gap behind.
        QTest::newRow("empty before the first") << "\n  \nb"
                                                << "b";
        QTest::newRow("empties after the last") << "a\n\n"
                                                << "a";
        // Blanks matter only for deciding whether a line is empty; a shown line is passed on
        // untrimmed.
        QTest::newRow("lines keep their blanks") << "  a\nb "
                                                 << "  a,gap,b ";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void paragraphGaps()
    {
        QFETCH(QString, text);
        QFETCH(QString, rows);
        QStringList shown;
        // A row without a value is a gap, so a gap cannot be confused with a row of text.
        for (const auto &row : ParagraphText::rows(text))
            shown.append(row ? *row : QStringLiteral("gap"));
        QCOMPARE(shown.join(QLatin1Char(',')), rows);
    }

    void paragraphHeightCountsTheGaps()
    {
        ParagraphText none(QStringLiteral("a\n\nb"), {}, 0);
        ParagraphText five(QStringLiteral("a\n\nb"), {}, 5);
        // Both widgets have the same text, so the difference leaves just the gaps: two of 5 pixels
        // make 10.
        QCOMPARE(five.sizeHint().height() - none.sizeHint().height(), 10);
    }

    void highlightRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("ranges");
        // Ranges are written as start+length. The second "alpha" starts after "Alpha " (6) and
        // "beta " (5), at 11.
        QTest::newRow("two matches") << "Alpha beta alpha"
                                     << "(?i)alpha"
                                     << ""
                                     << "0+5,11+5";
        // Starts count from the beginning of the shown text, prefix included: "Company: " has 9
        // characters and "Corp" starts at 5 in the text, so 9 + 5 = 14.
        QTest::newRow("after a prefix") << "Acme Corp"
                                        << "Corp"
                                        << "Company: "
                                        << "14+4";
        // The pattern occurs in the prefix but not in the text "x", so it must give no run.
        QTest::newRow("prefix is never highlighted") << "x"
                                                     << "Tags"
                                                     << "Tags: "
                                                     << "";
        QTest::newRow("no match") << "Alpha"
                                  << "zeta"
                                  << ""
                                  << "";
        // This pattern matches the empty string at each position of "abc"; such matches would give
        // runs of length zero.
        QTest::newRow("empty matches are skipped") << "abc"
                                                   << "x*"
                                                   << ""
                                                   << "";
    }

    void highlightRanges()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, prefix);
        QFETCH(QString, ranges);
        // An empty prefix column means no prefix at all, passed as nullopt and not as an empty
        // string.
        HighlightMatchText view(text, {}, QRegularExpression(pattern), std::nullopt,
                                prefix.isEmpty() ? std::nullopt : std::optional(prefix));
        QCOMPARE(view.text(), prefix + text);
        QStringList found;
        for (const auto &run : view.runs()) {
            found.append(QStringLiteral("%1+%2").arg(run.start).arg(run.length));
            QCOMPARE(run.style.fontWeight, std::optional(700));
            QCOMPARE(run.style.color->rgba(), 0xFFFF9800u);
        }
        QCOMPARE(found.join(QLatin1Char(',')), ranges);
        QCOMPARE(view.overflow(), TextOverflow::fade);
    }

    void htmlLinks_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("opened");
        // The person column holds the id expected at the persona opener, the opened column the
        // address expected at the url opener. An empty cell means that this opener must get
        // nothing.
        QTest::newRow("avatar link") << "avatar:/images/x?id=123"
                                     << "123"
                                     << "";
        // An empty id is treated as no person: neither a dialog nor the address is opened.
        QTest::newRow("avatar link without an id") << "avatar:/images/x?id="
                                                   << ""
                                                   << "";
        QTest::newRow("web link") << "https://example.org/a"
                                  << ""
                                  << "https://example.org/a";
        QTest::newRow("script link") << "javascript:alert(1)"
                                     << ""
                                     << "";
    }

    void htmlLinks()
    {
        QFETCH(QString, href);
        QFETCH(QString, person);
        QFETCH(QString, opened);
        const auto urls = RecordingUrlOpener::install();
        auto people = std::make_shared<RecordingPersonaOpener>();
        // The test keeps its own shared pointer, so it can still read the recorded ids after
        // handing the opener over.
        PersonaDialogOpener::setInstance(people);
        QWidget view;
        CorvaneHtml html(QStringLiteral("<p>Hi <a href=\"%1\">there</a></p>").arg(href), &view);
        // The link is opened by a direct call, so the result does not depend on where the word is
        // laid out.
        html.openLink(href);
        QTRY_COMPARE(urls->opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        QCOMPARE(people->opened, person.isEmpty() ? QStringList() : QStringList{person});
    }

    // Pictures at web addresses load through the shared picture loader (no wider than the
    // bubble's cap) and lay the text out again; a picture of a file and a style sheet load
    // nothing. One request per picture, however often the document asks.
    void htmlLoadsOnlyWebPictures()
    {
        // The picture has to be wider than maxPictureWidth, or the width checked below would not
        // show any scaling.
        QImage wide(800, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(wide.save(&buffer, "PNG"));
        FakeService site;
        site.answerPath(QStringLiteral("/picture.png"), FakeReply::text(png, 200, "image/png"));
        // Every other path gets an answer too, so a request for the style sheet would succeed and
        // show up in the request count.
        site.answerPathPrefix("/", FakeReply::text("x"));
        const QUrl picture = site.url("/picture.png");
        QWidget view;
        CorvaneHtml html(QStringLiteral("<p>a<img src=\"%1\"><img src=\"file:///etc/hostname\">"
                                        "<link rel=stylesheet href=\"%2\"></p>")
                             .arg(picture.toString(), site.url("/style.css").toString()),
                         &view);
        // Measured before events are handled, while the picture has not arrived yet; later it
        // would already include the picture.
        const int before = html.heightForWidth(500);
        QTRY_COMPARE(html.document()
                         ->resource(QTextDocument::ImageResource, picture)
                         .value<QImage>()
                         .width(),
                     CorvaneHtml::maxPictureWidth);
        QTRY_VERIFY(html.heightForWidth(500) > before);
        // Gives surplus requests time to reach the service before they are counted.
        QTest::qWait(50);
        QCOMPARE(site.requestCount(), 1);
        QCOMPARE(site.requests().first().path, QStringLiteral("/picture.png"));
        // The document still gets an image for the file address, one of a single pixel, instead of
        // the file's content.
        QCOMPARE(html.document()
                     ->resource(QTextDocument::ImageResource, QUrl("file:///etc/hostname"))
                     .value<QImage>()
                     .size(),
                 QSize(1, 1));
        QVERIFY(html.document()->toPlainText().startsWith(QLatin1Char('a')));
    }
};

CORVANE_TEST_MAIN(TestRichText)
#include "tst_rich_text.moc"
