#include "widgets/general/time/date_time_pickers.h"

#include "framework/seam.h"

namespace {

// What opens before the dialogs are put in: every question is cancelled at once.
class NoDateTimePickers : public DateTimePickers
{
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QTime>> pickTime(QWidget *, QTime) override
    {
        co_return std::nullopt;
    }
};

Seam<DateTimePickers> &pickersSeam()
{
    static Seam<DateTimePickers> seam([] {
        return std::static_pointer_cast<DateTimePickers>(std::make_shared<NoDateTimePickers>());
    });
    return seam;
}

} // namespace

std::shared_ptr<DateTimePickers> DateTimePickers::instance()
{
    return pickersSeam().get();
}

void DateTimePickers::setInstance(std::shared_ptr<DateTimePickers> pickers)
{
    pickersSeam().set(std::move(pickers));
}
