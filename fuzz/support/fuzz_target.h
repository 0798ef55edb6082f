#pragma once

// One fuzz target per file under fuzz/targets/, written once for two builds:
//
//     CORVANE_FUZZ_TARGET(answer_reader)
//     {
//         const QString text = fuzzText(data, size);
//         ...                      // crash (FUZZ_CHECK) on anything that must not happen
//         return 0;
//     }
//
// - the replay build (the normal one, run by CTest) registers the entry under its name, and
//   `fuzz_replay <target> <files or folders>` feeds it every stored input;
// - the libFuzzer build (CORVANE_FUZZ_LIBFUZZER, scripts/fuzz) makes each file its own
//   program whose entry is LLVMFuzzerTestOneInput.
//
// Entries run without an event loop; a QCoreApplication exists (replay main, or
// LLVMFuzzerInitialize in support/libfuzzer_main.cpp). Helpers in a target file need names of
// their own: the replay build compiles the targets together.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using FuzzEntry = int (*)(const std::uint8_t *data, std::size_t size);

namespace FuzzRegistry {
bool add(const char *name, FuzzEntry entry);
}

#ifdef CORVANE_FUZZ_LIBFUZZER
#define CORVANE_FUZZ_REGISTER(name)                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)              \
    {                                                                                              \
        return corvaneFuzz_##name(data, size);                                                     \
    }
#else
#define CORVANE_FUZZ_REGISTER(name)                                                                \
    [[maybe_unused]] static const bool corvaneFuzzRegistered_##name =                              \
        FuzzRegistry::add(#name, &corvaneFuzz_##name);
#endif

#define CORVANE_FUZZ_TARGET(name)                                                                  \
    static int corvaneFuzz_##name(const std::uint8_t *data, std::size_t size);                     \
    CORVANE_FUZZ_REGISTER(name)                                                                    \
    static int corvaneFuzz_##name(const std::uint8_t *data, std::size_t size)

// A property every input must keep; a broken one is a finding: the input is printed by the
// fuzzer (or named by the replay) and the run stops.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline QByteArray fuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as text the way the client gets text from outside: UTF-8, invalid bytes replaced.
inline QString fuzzText(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}
