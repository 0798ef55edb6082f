// The design service's answers as the design-file client reads them: any bytes under a success
// status or a failure status, then the records of its three requests.

#include "../support/fuzz_target.h"

#include "figma/src/client/figma_client.h"
#include "figma/src/client/figma_error.h"
#include "figma/src/models/read_error.h"
#include "figma/src/models/service/versions_response.h"
#include "utils/extensions/json_reader.h"

CORVANE_FUZZ_TARGET(figma_answers)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // A failure status: the body's text, unchanged, or a refusal of bytes that are not UTF-8.
    try {
        figma::FigmaClient::readAnswer({404, bytes});
        FUZZ_CHECK(false);
    } catch (const figma::FigmaError &error) {
        FUZZ_CHECK(error.code() == 404);
        FUZZ_CHECK(error.message().toUtf8() == bytes);
    } catch (const figma::ReadError &) {
        FUZZ_CHECK(!bytes.isValidUtf8());
    }

    Json object;
    try {
        object = figma::FigmaClient::readAnswer({200, bytes});
    } catch (const figma::ReadError &) {
        return 0;
    } catch (const JsonReadError &) {
        return 0;
    }
    FUZZ_CHECK(object.is_object());
    try {
        const figma::FileResponse file = figma::FileResponse::fromJson(object);
        if (file.document && file.document->children) {
            for (const figma::NodePtr &page : *file.document->children) {
                if (page)
                    file.canvas(page->id);
            }
        }
    } catch (const figma::ReadError &) {
    }
    try {
        figma::VersionsResponse::fromJson(object);
    } catch (const figma::ReadError &) {
    }
    try {
        figma::User::fromJson(object);
    } catch (const figma::ReadError &) {
    }
    return 0;
}
