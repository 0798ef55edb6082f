/*
 * Pairs each stage with its written name in one shared table.
 */
#include "pages/toolbox/figma/figma_stage_state.h"

// The unnamed argument just selects this overload by its type. The table is built on the first
// call and lives until the program ends; a stage added to the enum needs an entry here.
const EnumTable<FigmaStageState> &enumTableOf(FigmaStageState)
{
    using S = FigmaStageState;
    static const EnumTable<FigmaStageState> table("FigmaStageState",
                                                  {{S::error, "error"},
                                                   {S::loading, "loading"},
                                                   {S::login, "login"},
                                                   {S::verify, "verify"},
                                                   {S::projectList, "projectList"},
                                                   {S::loadingFile, "loadingFile"},
                                                   {S::active, "active"}});
    return table;
}
