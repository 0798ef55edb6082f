#pragma once

#include "figma/src/models/service/file_response.h"
#include "pages/toolbox/figma/figma_data.h"

#include <QHash>
#include <QString>

#include <optional>

namespace toolbox::figma {

// What the design-file viewer keeps for the whole run, shared by every instance of the page:
// the files fetched so far by key, the number of the latest load, the working record (a later
// visit sees it as last edited, saved or not) and a token the keyring would not take.
namespace FigmaMemory {

// Every file a load or an added project fetched, by key; never emptied during a run.
QHash<QString, ::figma::FileResponse> &files();

// Takes the next load number: a load whose number is no longer the latest stops at its next
// wait. Closing a page takes one too.
int nextLoad();
int latestLoad();

// The working record, once a page has read it from the store.
std::optional<FigmaData> &record();

// The token, when the keyring did not take it: kept in memory only, for this run.
std::optional<QString> &tokenInMemory();

// Forgets everything but the load number, which moves on (tests).
void reset();

} // namespace FigmaMemory

} // namespace toolbox::figma
