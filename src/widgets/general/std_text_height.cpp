/*
 * Multiplies a base height by the view's text scale factor.
 */
#include "widgets/general/std_text_height.h"

#include "framework/media_query.h"

double stdTextHeight(QWidget *view)
{
    return stdTextHeightUnscaled * MediaQuery::of(view).textScaleFactor();
}
