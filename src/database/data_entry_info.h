#pragma once

#include <QString>

// One row of the key-value store as stored, for the toolbox's key-value page.
struct DataEntryInfo
{
    QString key;
    QString value;        // the stored text, not decoded
    qsizetype length = 0; // characters of the stored text
};
