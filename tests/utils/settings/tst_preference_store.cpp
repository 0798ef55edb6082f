/*
 * Checks that the preference store keeps typed values across closing and reopening its file, and
 * how it answers when a key, its type or the file itself does not fit. Most tests open a store on
 * one shared path inside a temporary folder, and cleanup removes that file so the next test starts
 * empty. Where persistence matters, the first store lives in an inner scope and must be destroyed
 * before a second one reads the file.
 */
#include "utils/settings/preference_store.h"
#include "utils/settings/shared_preferences_ex.h"

#include "test_registry.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPreferenceStore : public QObject
{
    Q_OBJECT
private:
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs after every test function and every data row, so a key left by one row cannot satisfy
    // the next.
    void cleanup() { QFile::remove(path()); }

    void textsSurviveTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString("");
        QTest::newRow("pairs with commas") << QString("CH,m,F,w");
        QTest::newRow("json") << QString(
            "{\"id\":5,\"name\":\"A \\\"quoted\\\" name\",\"list\":[1,2]}");
        // QSettings marks serialized values in INI files with this prefix; a plain text that
        // begins with it must come back as text.
        QTest::newRow("at sign first") << QString("@Variant(x)");
        // Semicolon, line break and equals sign have a meaning of their own in INI files, so they
        // survive only if escaped or quoted.
        QTest::newRow("lines and semicolons") << QString("a;b\nc=d\te");
        QTest::newRow("unicode") << QString::fromUtf8("Grüße 日本 ✓");
        QTest::newRow("looks like a bool") << QString("true");
    }
    void textsSurviveTheFile()
    {
        QFETCH(QString, text);
        {
            PreferenceStore store(path());
            store.setString("k", text);
            QCOMPARE(store.getString("k"), text); // answered before any write
        }
        // Nothing calls sync here, so closing the first store must have written the file.
        PreferenceStore reopened(path());
        QCOMPARE(reopened.getString("k"), text);
    }

    void typedValuesSurviveTheFile()
    {
        {
            PreferenceStore store(path());
            store.setBool("b", true);
            // Larger than a 32-bit integer can hold (2147483647), as millisecond timestamps are.
            store.setInt("ms", 1718321103960LL);
            store.setInt("neg", -3);
            store.setDouble("scale", 0.6);
            // One third has no finite decimal form, so it returns unchanged only if enough digits
            // are written.
            store.setDouble("third", 1.0 / 3);
        }
        PreferenceStore store(path());
        QCOMPARE(store.getBool("b"), true);
        QCOMPARE(store.getInt("ms"), 1718321103960LL);
        QCOMPARE(store.getInt("neg"), -3);
        QCOMPARE(store.getDouble("scale"), 0.6);
        QCOMPARE(store.getDouble("third"), 1.0 / 3);
        QCOMPARE(store.getInt("nothing"), std::nullopt);
    }

    void wrongTypeReadsAsAbsent()
    {
        PreferenceStore store(path());
        store.setString("word", "calendar");
        store.setBool("flag", true);
        QCOMPARE(store.getBool("word"), std::nullopt);
        QCOMPARE(store.getInt("word"), std::nullopt);
        QCOMPARE(store.getDouble("word"), std::nullopt);
        // A stored true is not converted to 1.
        QCOMPARE(store.getInt("flag"), std::nullopt);
        QCOMPARE(store.getString("word"), QString("calendar"));
    }

    void removeAndReload()
    {
        PreferenceStore store(path());
        store.setBool("a", true);
        store.setBool("b", true);
        store.remove("a");
        QVERIFY(!store.containsKey("a"));
        store.sync();

        // The file changes behind the store's back; reload shows what it holds now.
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nc=from elsewhere\n");
        file.close();
        // The file now holds just c, yet the store still answers from memory until reload.
        QVERIFY(store.containsKey("b"));
        store.reload();
        QVERIFY(!store.containsKey("b"));
        QCOMPARE(store.getString("c"), QString("from elsewhere"));
    }

    void setBoolWithDefault()
    {
        PreferenceStore store(path());
        // True is stored; false is the default and removes the key instead of storing it.
        SharedPreferencesEx::setBoolWithDefault(store, true);
        QCOMPARE(store.getBool("tools_notifications_timer_on"), true);
        SharedPreferencesEx::setBoolWithDefault(store, false);
        QVERIFY(!store.containsKey("tools_notifications_timer_on"));
        QVERIFY(store.keys().isEmpty());
    }

    void unreadableFileFails()
    {
        // A folder where the file should be cannot be read as preferences.
        const QString blocked = m_dir.filePath("blocked.ini");
        QVERIFY(QDir().mkpath(blocked));
        // Braces matter: as a statement, the same text with parentheses would declare a variable
        // named blocked and never open the path.
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, PreferenceStore{blocked});
    }
};

CORVANE_TEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
