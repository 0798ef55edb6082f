/*
 * Checks number formatting, file sizes and lenient integer parsing, each with a table of rows and
 * a function that runs once per row. The formatting rows call NumEx while the table is built, so
 * formats() merely compares two texts; the other two tests make their call in the test function.
 */
#include "utils/extensions/int_ex.h"
#include "utils/extensions/num_ex.h"

#include <QTest>

#include "test_metatypes.h"
#include "test_registry.h"
#include <cmath>
#include <limits>
#include <optional>

using MaybeInt = std::optional<qint64>;

class TestNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("i groups") << NumEx::i(1234567) << "1,234,567";
        // Rounding to even would give 2 here, so the row pins halves going up.
        QTest::newRow("i rounds half up") << NumEx::i(2.5) << "3";
        QTest::newRow("i zero") << NumEx::i(0) << "0";
        QTest::newRow("i negative") << NumEx::i(-1234.4) << "-1,234";
        QTest::newRow("d drops zeros") << NumEx::d(1234.5) << "1,234.5";
        QTest::newRow("d whole") << NumEx::d(7) << "7";
        QTest::newRow("d below one") << NumEx::d(0.5) << "0.5";
        // 1.25 is exact in binary, so this is a true tie: it must give 1.3, not the 1.2 of
        // rounding to even.
        QTest::newRow("d1") << NumEx::d1(1.25) << "1.3";
        QTest::newRow("d3") << NumEx::d3(1.23456) << "1.235";
        QTest::newRow("d8") << NumEx::d8(0.123456789) << "0.12345679";
    }
    void formats()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void readableFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("negative") << qint64(-5) << "0";
        QTest::newRow("one") << qint64(1) << "1 B";
        QTest::newRow("just under half a kB") << qint64(31) << "31 B";
        // The unit changes before a full 1024 is reached: 600 / 1024 is about 0.586, shown as 0.6
        // kB, while 31 above stays in bytes.
        QTest::newRow("nearest unit") << qint64(600) << "0.6 kB";
        QTest::newRow("1023") << qint64(1023) << "1 kB";
        QTest::newRow("1536") << qint64(1536) << "1.5 kB";
        QTest::newRow("MB") << qint64(1048576) << "1 MB";
        // The cast on the first factor makes the whole product 64-bit; 3 * 1024^3 is 3221225472,
        // too large for a 32-bit int.
        QTest::newRow("GB") << qint64(3) * 1024 * 1024 * 1024 << "3 GB";
        // TB is kept even past 1024 of them, and the number is grouped instead.
        QTest::newRow("grouped TB") << qint64(2000) * 1024 * 1024 * 1024 * 1024 << "2,000 TB";
    }
    void readableFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(NumEx::readableFileSize(bytes), expected);
    }

    void safeParse_data()
    {
        QTest::addColumn<Json>("value");
        // An empty MaybeInt means that no integer could be read, which differs from a read 0 as in
        // the ".9" row.
        QTest::addColumn<MaybeInt>("expected");
        QTest::newRow("integer") << Json(5) << MaybeInt(5);
        QTest::newRow("null") << Json() << MaybeInt();
        QTest::newRow("float cut") << Json(3.9) << MaybeInt(3);
        // Cut towards zero; rounding down would give -4.
        QTest::newRow("negative float cut") << Json(-3.9) << MaybeInt(-3);
        QTest::newRow("text decimal") << Json("12.7") << MaybeInt(12);
        QTest::newRow("text negative decimal") << Json("-12.7") << MaybeInt(-12);
        QTest::newRow("text blanks") << Json(" 7 ") << MaybeInt(7);
        QTest::newRow("text hex") << Json("0x1F") << MaybeInt(31);
        QTest::newRow("text exponent") << Json("1.5e3") << MaybeInt(1500);
        QTest::newRow("text leading point") << Json(".9") << MaybeInt(0);
        QTest::newRow("text") << Json("abc") << MaybeInt();
        QTest::newRow("text NaN") << Json("NaN") << MaybeInt();
        QTest::newRow("text infinity") << Json("Infinity") << MaybeInt();
        QTest::newRow("text too large") << Json("1e400") << MaybeInt();
        // 1e19 is a finite double, unlike 1e400 above, but exceeds the largest qint64, about
        // 9.22e18. It has to give no value rather than a clamped or wrapped one.
        QTest::newRow("text past int range") << Json("1e19") << MaybeInt();
        QTest::newRow("empty text") << Json("") << MaybeInt();
        QTest::newRow("nan") << Json(std::nan("")) << MaybeInt();
        QTest::newRow("infinite") << Json(std::numeric_limits<double>::infinity()) << MaybeInt();
        // This is 2^64 - 1, which a plain conversion to qint64 would turn into -1.
        QTest::newRow("unsigned past range") << Json(18446744073709551615ULL) << MaybeInt();
        QTest::newRow("boolean") << Json(true) << MaybeInt();
        QTest::newRow("list") << Json::array({5}) << MaybeInt();
    }
    void safeParse()
    {
        QFETCH(Json, value);
        QFETCH(MaybeInt, expected);
        QCOMPARE(IntEx::safeParse(value), expected);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
