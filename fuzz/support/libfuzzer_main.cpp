// What every libFuzzer program of a target shares: the QCoreApplication the client's code
// expects, made once before the first input.

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}
