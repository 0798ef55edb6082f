/*
 * Maps the four upload states to their text names in one table, which callers reach by passing a
 * `PageState` whose value is ignored.
 */
#include "pages/toolbox/upload_database/page_state.h"

namespace toolbox::upload_database {

const EnumTable<PageState> &enumTableOf(PageState)
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const EnumTable<PageState> table("PageState", {
                                                             {PageState::waiting, "waiting"},
                                                             {PageState::uploading, "uploading"},
                                                             {PageState::finished, "finished"},
                                                             {PageState::error, "error"},
                                                         });
    return table;
}

} // namespace toolbox::upload_database
