// The entry of every test program: runs the registered test it is asked for.
#include "test_registry.h"

int main(int argc, char **argv)
{
    return TestRegistry::run(argc, argv);
}
