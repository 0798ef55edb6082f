/*
 * Supplies the process-wide autofill service, whose default ignores the end of a form's context;
 * reading and replacing it go through the same seam.
 */
#include "utils/platform/autofill.h"

#include "framework/seam.h"

namespace {

class NoAutofill : public Autofill
{
public:
    void finishAutofillContext(bool) override {}
};

Seam<Autofill> &autofillSeam()
{
    static Seam<Autofill> seam([] { return std::make_shared<NoAutofill>(); });
    return seam;
}

} // namespace

std::shared_ptr<Autofill> Autofill::instance()
{
    return autofillSeam().get();
}

void Autofill::setInstance(std::shared_ptr<Autofill> autofill)
{
    autofillSeam().set(std::move(autofill));
}
