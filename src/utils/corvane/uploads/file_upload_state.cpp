/*
 * Pairs each upload state with its text in one shared table, built on the first call and returned
 * by reference afterwards.
 */
#include "utils/corvane/uploads/file_upload_state.h"

// The parameter is unnamed because only its type matters: it selects this overload for the enum.
const EnumTable<FileUploadState> &enumTableOf(FileUploadState)
{
    using S = FileUploadState;
    // A state added to the enum needs its own row here.
    static const EnumTable<FileUploadState> table("FileUploadState",
                                                  {
                                                      {S::init, "init"},
                                                      {S::uploading, "uploading"},
                                                      {S::processing, "processing"},
                                                      {S::success, "success"},
                                                      {S::canceled, "canceled"},
                                                      {S::error, "error"},
                                                      {S::disposed, "disposed"},
                                                  });
    return table;
}
