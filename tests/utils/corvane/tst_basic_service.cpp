/*
 * Sets the red and orange counts of a BasicService and records in one list which of its two
 * signals fires and when, then opens and closes the service. No gateway or session is set up for
 * it.
 */
#include "support/test_await.h"
#include "utils/corvane/services/basic_service.h"

#include "test_registry.h"
#include <QCoroTask>
#include <QTest>

class TestBasicService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void basicServiceCounts()
    {
        BasicService files(ServiceType::files);
        QCOMPARE(files.icon(), (IconRef{QStringLiteral("IconsServices"), QStringLiteral("files")}));
        QCOMPARE(BasicService(ServiceType::dashboard).icon().member,
                 QStringLiteral("dashboardCup"));
        QStringList order;
        connect(&files.countsNotifier(), &ChangeNotifier::changed, this,
                [&] { order.append("counts"); });
        connect(&files, &ServiceBase::changed, this, [&] { order.append("service"); });
        // The count is already 0, so nothing may be signalled.
        files.setRedCount(0);
        QVERIFY(order.isEmpty());
        files.setRedCount(3);
        // Listeners of the counts hear of a change before listeners of the service.
        QCOMPARE(order, (QStringList{"counts", "service"}));
        files.setOrangeCount(3);
        // The repeated 3 is ignored: two entries from red plus two from orange make 4.
        files.setOrangeCount(3);
        QCOMPARE(order.size(), 4);
        QCOMPARE(files.redCount(), 3);
        QCOMPARE(files.orangeCount(), 3);

        await(files.init());
        QVERIFY(files.isActive());
        await(files.close());
        QVERIFY(!files.isActive());
        // Closing ends the activity but leaves the counts.
        QCOMPARE(files.redCount(), 3);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestBasicService)
#include "tst_basic_service.moc"
