#include "framework/change_notifier.h"
#include "framework/registry.h"
#include "widgets/view/provider.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

#include "test_registry.h"

namespace {

// Two observable kinds, so lookups by type can be told apart.
class ProvidedModel : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

class OtherProvidedModel : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

struct ProvidedValue
{
    int number = 0;
};

// A view that reads the nearest ProvidedModel with listening at every refresh.
class ProviderReader : public WatchingWidget
{
    Q_OBJECT
public:
    using WatchingWidget::WatchingWidget;
    int refreshes = 0;
    ProvidedModel *seen = nullptr;

protected:
    void refresh() override
    {
        ++refreshes;
        seen = Provider::of<ProvidedModel>(this);
    }
};

} // namespace

class TestProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Registry::clear();
        Provider::provideRoot<ProvidedModel>(nullptr);
        Provider::provideRoot<const ProvidedValue>(nullptr);
    }

    void registryFindsByTypeAndForgetsDestroyedObjects()
    {
        QCOMPARE(Registry::find<ProvidedModel>(), nullptr);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Registry::get<ProvidedModel>());

        auto first = std::make_unique<ProvidedModel>();
        OtherProvidedModel other;
        Registry::put(first.get());
        Registry::put(&other);
        QCOMPARE(Registry::find<ProvidedModel>(), first.get());
        QCOMPARE(&Registry::get<OtherProvidedModel>(), &other);

        // A second object of the type replaces the first.
        ProvidedModel second;
        Registry::put(&second);
        QCOMPARE(Registry::find<ProvidedModel>(), &second);
        Registry::put(first.get());

        // A destroyed object is never answered.
        first.reset();
        QCOMPARE(Registry::find<ProvidedModel>(), nullptr);
        QCOMPARE(Registry::find<OtherProvidedModel>(), &other);
        Registry::remove<OtherProvidedModel>();
        QCOMPARE(Registry::find<OtherProvidedModel>(), nullptr);
    }

    void nearestProviderAboveWins()
    {
        QWidget window;
        auto *page = new QWidget(&window);
        auto *row = new QWidget(page);
        auto *cell = new QWidget(row);
        ProvidedModel windowModel, pageModel, rootModel;
        OtherProvidedModel other;

        QCOMPARE(Provider::find<ProvidedModel>(cell), nullptr);
        Provider::provideRoot(&rootModel);
        QCOMPARE(Provider::find<ProvidedModel>(cell), &rootModel);

        Provider::provide(&window, &windowModel);
        Provider::provide(&window, &other);
        Provider::provide(page, &pageModel);
        QCOMPARE(Provider::find<ProvidedModel>(cell), &pageModel);
        QCOMPARE(Provider::find<ProvidedModel>(page), &pageModel);
        QCOMPARE(Provider::find<ProvidedModel>(&window), &windowModel);
        QCOMPARE(Provider::find<OtherProvidedModel>(cell), &other);

        // Taken back at the page: the window's is next; the root serves outside every window.
        Provider::provide<ProvidedModel>(page, nullptr);
        QCOMPARE(Provider::find<ProvidedModel>(cell), &windowModel);
        QWidget elsewhere;
        QCOMPARE(Provider::find<ProvidedModel>(&elsewhere), &rootModel);
        QCOMPARE(Provider::find<ProvidedModel>(nullptr), &rootModel);

        // Moving a widget under another host changes what it finds.
        cell->setParent(&elsewhere);
        QCOMPARE(Provider::find<ProvidedModel>(cell), &rootModel);
    }

    void destroyedObjectsAndHostsAreNotFound()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        auto model = std::make_unique<ProvidedModel>();
        Provider::provide(&window, model.get());
        model.reset();
        QCOMPARE(Provider::find<ProvidedModel>(child), nullptr);

        // Values that are not QObjects are provided too (a theme, say).
        const ProvidedValue value{5};
        auto host = std::make_unique<QWidget>();
        auto *inner = new QWidget(host.get());
        Provider::provide(host.get(), &value);
        QCOMPARE(Provider::find<const ProvidedValue>(inner)->number, 5);
        QPointer<QWidget> innerAlive(inner);
        host.reset();
        QVERIFY(innerAlive.isNull());
        QWidget fresh;
        QCOMPARE(Provider::find<const ProvidedValue>(&fresh), nullptr);
    }

    void listeningRefreshesTheViewOncePerTurn()
    {
        QWidget window;
        ProvidedModel model;
        Provider::provide(&window, &model);
        auto *reader = new ProviderReader(&window);
        reader->ensurePolished();
        QCOMPARE(reader->refreshes, 1);
        QCOMPARE(reader->seen, &model);

        // Three notifications in one turn: one refresh on the next.
        model.notifyListeners();
        model.notifyListeners();
        model.notifyListeners();
        QCOMPARE(reader->refreshes, 1);
        QTRY_COMPARE(reader->refreshes, 2);
        QTest::qWait(20);
        QCOMPARE(reader->refreshes, 2);

        // Read without listening: no refreshes from that object (being provided above the view
        // refreshes it once).
        OtherProvidedModel quiet;
        Provider::provide(&window, &quiet);
        QTRY_COMPARE(reader->refreshes, 3);
        QCOMPARE(Provider::of<OtherProvidedModel>(reader, false), &quiet);
        quiet.notifyListeners();
        QTest::qWait(20);
        QCOMPARE(reader->refreshes, 3);
    }

    void movingAViewRefreshesItWithWhatItFindsThere()
    {
        QWidget first, second;
        ProvidedModel firstModel, secondModel;
        Provider::provide(&first, &firstModel);
        Provider::provide(&second, &secondModel);
        auto *reader = new ProviderReader(&first);
        reader->ensurePolished();
        QCOMPARE(reader->seen, &firstModel);

        reader->setParent(&second);
        QTRY_COMPARE(reader->seen, &secondModel);
    }

    // A view refreshed before it stood where it is shown (a dialog's contents, made and measured
    // before the dialog is placed over a page) looks again when its new place is given an
    // object; given the same one again, it does not.
    void providingAboveRefreshesTheViewsBelow()
    {
        QWidget layer;
        auto *dialog = new QWidget;
        auto *reader = new ProviderReader(new QWidget(dialog));
        reader->ensurePolished();
        QCOMPARE(reader->seen, nullptr);
        dialog->setParent(&layer);
        ProvidedModel model;
        Provider::provide(&layer, &model);
        QTRY_COMPARE(reader->seen, &model);
        const int refreshes = reader->refreshes;
        Provider::provide(&layer, &model);
        QTest::qWait(20);
        QCOMPARE(reader->refreshes, refreshes);
        delete dialog;
    }

    void aViewGoneBeforeItsRefreshIsNotTouched()
    {
        ProvidedModel model;
        Provider::provideRoot(&model);
        auto reader = std::make_unique<ProviderReader>();
        reader->ensurePolished();
        model.notifyListeners();
        QVERIFY(reader->watcher().isDirty());
        reader.reset();
        // The queued refresh of the destroyed view must not run (it would crash here).
        QTest::qWait(20);
        model.notifyListeners();
        QTest::qWait(20);
    }

    void aDestroyedModelIsNoLongerWatched()
    {
        QWidget window;
        auto model = std::make_unique<ProvidedModel>();
        Provider::provide(&window, model.get());
        auto *reader = new ProviderReader(&window);
        reader->ensurePolished();
        QVERIFY(reader->watcher().isWatching(model.get()));
        const ProvidedModel *gone = model.get();
        model.reset();
        QVERIFY(!reader->watcher().isWatching(gone));
    }
};

CORVANE_TEST_MAIN(TestProvider)
#include "tst_provider.moc"
