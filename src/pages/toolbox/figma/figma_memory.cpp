#include "pages/toolbox/figma/figma_memory.h"

namespace toolbox::figma::FigmaMemory {

namespace {

struct Memory
{
    QHash<QString, ::figma::FileResponse> files;
    int loadCount = 0;
    std::optional<FigmaData> record;
    std::optional<QString> token;
};

Memory &memory()
{
    static Memory held;
    return held;
}

} // namespace

QHash<QString, ::figma::FileResponse> &files()
{
    return memory().files;
}

int nextLoad()
{
    return ++memory().loadCount;
}

int latestLoad()
{
    return memory().loadCount;
}

std::optional<FigmaData> &record()
{
    return memory().record;
}

std::optional<QString> &tokenInMemory()
{
    return memory().token;
}

void reset()
{
    // The load number keeps counting: a load left over from before must not match a new one.
    const int loadCount = memory().loadCount;
    memory() = Memory();
    memory().loadCount = loadCount + 1;
}

} // namespace toolbox::figma::FigmaMemory
