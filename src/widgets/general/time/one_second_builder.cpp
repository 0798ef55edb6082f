#include "widgets/general/time/one_second_builder.h"
