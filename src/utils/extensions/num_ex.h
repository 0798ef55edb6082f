#pragma once

#include <QString>

// Number texts in the en_US form: "," groups thousands, "." marks decimals, trailing zeros of
// the decimals dropped and halves rounded away from zero.
namespace NumEx {

QString i(double value);  // no decimals: 1,234,567
QString d1(double value); // at most one decimal
QString d(double value);  // at most two decimals: 1,234.5
QString d3(double value); // at most three decimals
QString d8(double value); // at most eight decimals

// A byte count in the nearest unit of 1024 ("1.5 kB"); sizes past the terabytes stay in TB.
QString readableFileSize(qint64 bytes);

} // namespace NumEx
