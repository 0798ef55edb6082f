#pragma once

#include <stdexcept>
#include <string>

// A platform service the running build does not have (no native side on the method channel,
// no alarm scheduler, no crash reporter, no store), or an answer of the platform in a form the
// caller cannot read. The message says which.
class PlatformError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
