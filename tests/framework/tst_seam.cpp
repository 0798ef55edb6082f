/*
 * Covers Seam, a holder that makes its default object lazily from a callable and lets another
 * object be put in its place. Each test reads through get(), swaps with set(), and goes back with
 * set(nullptr).
 */
#include "framework/seam.h"

#include "test_registry.h"
#include <QTest>

namespace {

struct SeamPiece
{
    virtual ~SeamPiece() = default;
    virtual QString name() const = 0;
};

struct NamedPiece : SeamPiece
{
    explicit NamedPiece(QString n) : n(std::move(n)) {}
    QString name() const override { return n; }
    QString n;
};

} // namespace

class TestSeam : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultDoubleAndBack()
    {
        int made = 0;
        // The factory counts its calls in made, which shows when an object is built and when one
        // is reused.
        Seam<SeamPiece> seam([&made] {
            ++made;
            return std::make_shared<NamedPiece>(QStringLiteral("platform"));
        });
        QCOMPARE(made, 0); // made on first use
        QCOMPARE(seam.get()->name(), QStringLiteral("platform"));
        QCOMPARE(seam.get()->name(), QStringLiteral("platform"));
        QCOMPARE(made, 1);

        const auto held = seam.get();
        seam.set(std::make_shared<NamedPiece>(QStringLiteral("double")));
        QCOMPARE(seam.get()->name(), QStringLiteral("double"));
        QCOMPARE(held->name(), QStringLiteral("platform")); // a holder keeps its object

        // Going back builds a new default, hence made is 2, although held still keeps the first
        // one alive.
        seam.set(nullptr);
        QCOMPARE(seam.get()->name(), QStringLiteral("platform"));
        QCOMPARE(made, 2);
    }

    void noDefaultMeansNone()
    {
        // Without a factory, get() gives null until something is set.
        Seam<SeamPiece> seam;
        QVERIFY(!seam.get());
        seam.set(std::make_shared<NamedPiece>(QStringLiteral("router")));
        QCOMPARE(seam.get()->name(), QStringLiteral("router"));
        seam.set(nullptr);
        QVERIFY(!seam.get());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestSeam)
#include "tst_seam.moc"
