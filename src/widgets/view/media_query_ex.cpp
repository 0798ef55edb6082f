/*
 * Finds the scale factor by scaling a sample size and dividing it out again.
 */
#include "widgets/view/media_query_ex.h"

#include "widgets/view/media_query.h"

namespace MediaQueryEx {

double estTextScaleFactor(QWidget *view)
{
    return MediaQuery::of(view).scale(17) / 17;
}

} // namespace MediaQueryEx
