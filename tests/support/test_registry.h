#pragma once

#include "widgets/view/accessible_control.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <functional>

// The test files of one folder are built into one program (one compile of the shared headers and
// one link per folder). Each file registers its test under the file's name; the program runs
// the test named by the name it was started as (the build links tst_<name> to it) or by its
// first argument. Each test still runs in a process of its own.
namespace TestRegistry {

using Runner = std::function<int(int argc, char **argv)>;

// Registers the test of `sourceFile` (its base name is the test's name); answers true so the
// macros below can run it from a static initialiser.
bool add(const char *sourceFile, Runner runner);

// Runs the test chosen by argv[0]'s name or by argv[1]; answers the test's exit code, or 2 with
// the list of tests when none is chosen.
int run(int argc, char **argv);

} // namespace TestRegistry

#define CORVANE_TEST_RUNNER(TestObject, AppClass)                                                  \
    [](int argc, char **argv) -> int {                                                             \
        QTest::Internal::callInitMain<TestObject>();                                               \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        /* As the client's start: every accessible asked for is the client's own. */               \
        installAccessibleControls();                                                               \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// In place of QTEST_MAIN: the test with a QApplication.
#define CORVANE_TEST_MAIN(TestObject)                                                              \
    static const bool corvaneTestRegistered##TestObject =                                          \
        TestRegistry::add(__FILE__, CORVANE_TEST_RUNNER(TestObject, QApplication));

// In place of QTEST_GUILESS_MAIN: the test with a QCoreApplication.
#define CORVANE_TEST_GUILESS_MAIN(TestObject)                                                      \
    static const bool corvaneTestRegistered##TestObject =                                          \
        TestRegistry::add(__FILE__, CORVANE_TEST_RUNNER(TestObject, QCoreApplication));

// A test with a main of its own: `function` is an int(int argc, char **argv).
#define CORVANE_TEST_CUSTOM_MAIN(function)                                                         \
    static const bool corvaneTestRegistered##function = TestRegistry::add(__FILE__, function);
