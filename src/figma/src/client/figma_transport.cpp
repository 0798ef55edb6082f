/*
 * Keeps the process-wide transport in one function-local seam, created on first use with a factory
 * for the HTTP/2 transport; both static accessors go through it.
 */
#include "figma/src/client/figma_transport.h"

#include "figma/src/client/figma_http2_transport.h"
#include "framework/seam.h"

namespace figma {

namespace {

Seam<FigmaTransport> &transportSeam()
{
    static Seam<FigmaTransport> seam([] { return std::make_shared<FigmaHttp2Transport>(); });
    return seam;
}

} // namespace

std::shared_ptr<FigmaTransport> FigmaTransport::instance()
{
    return transportSeam().get();
}

void FigmaTransport::setInstance(std::shared_ptr<FigmaTransport> transport)
{
    transportSeam().set(std::move(transport));
}

} // namespace figma
