/*
 * Supplies the one table, built on the first call and shared by later ones, that ties each way of
 * opening a page to its name and letter.
 */
#include "utils/settings/corvane_web_view_type.h"

const EnumTable<CorvaneWebViewType, CorvaneWebViewTypeInfo> &enumTableOf(CorvaneWebViewType)
{
    static const EnumTable<CorvaneWebViewType, CorvaneWebViewTypeInfo> table(
        "CorvaneWebViewType", {
                                  {CorvaneWebViewType::ask, "ask", {""}},
                                  {CorvaneWebViewType::web, "web", {"w"}},
                                  {CorvaneWebViewType::mobile, "mobile", {"m"}},
                              });
    return table;
}
