// The entry of every test program: runs the registered test it is asked for, with the session
// services registered as the application's start-up registers them.
#include "test_registry.h"
#include "utils/corvane/session/session_services.h"

int main(int argc, char **argv)
{
    SessionServices::registerAll();
    return TestRegistry::run(argc, argv);
}
