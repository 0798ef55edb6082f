#pragma once

#include <QString>

#include <exception>

// Storage operations catch their failures and print each with a one-line summary, in every
// build (unlike Log::note), then answer their empty result.
namespace ErrorReport {

void print(const QString &summary, const QString &error);
void print(const QString &summary, const std::exception &error);
void print(const QString &summary, std::exception_ptr error);

} // namespace ErrorReport
