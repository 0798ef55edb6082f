// The entry of every test program: runs the registered test it is asked for, with the session
// services registered as the application's start-up registers them.
#include "test_registry.h"
#include "utils/corvane/session/session_services.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_TEST_ASAN 1
#endif

#ifdef CORVANE_TEST_ASAN
// Freed memory is overwritten: our code that keeps a pointer into something freed and hands it
// to Qt (whose reads the sanitizer does not watch) then reads garbage and fails at once, where
// it would otherwise often read the old values and pass. ASAN_OPTIONS still override these.
extern "C" const char *__asan_default_options()
{
    return "max_free_fill_size=1048576:free_fill_byte=190";
}
#endif

int main(int argc, char **argv)
{
    SessionServices::registerAll();
    return TestRegistry::run(argc, argv);
}
