#include "widgets/general/text/std_text_height.h"

#include "widgets/view/media_query.h"

double stdTextHeight(QWidget *view)
{
    return stdTextHeightUnscaled * MediaQuery::of(view).textScaleFactor();
}
