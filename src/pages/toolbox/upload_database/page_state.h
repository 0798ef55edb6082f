#pragma once

#include "framework/enum_table.h"

namespace toolbox::upload_database {

// Where the database upload stands.
enum class PageState { waiting, uploading, finished, error };

// Text form "PageState.<name>" is `enumQualified`.
const EnumTable<PageState> &enumTableOf(PageState);

} // namespace toolbox::upload_database
