#include "widgets/general/time/one_minute_builder.h"
