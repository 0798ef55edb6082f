#pragma once

#include "framework/enum_table.h"

// Where a file upload stands.
enum class FileUploadState { init, uploading, processing, success, canceled, error, disposed };

const EnumTable<FileUploadState> &enumTableOf(FileUploadState);
