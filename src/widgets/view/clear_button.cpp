#include "widgets/view/clear_button.h"

#include <QLineEdit>
#include <QToolButton>

void ClearButton::enable(QLineEdit *field, const QString &accessibleName)
{
    field->setClearButtonEnabled(true);
    // The toolkit makes the button as it is enabled; the field holds no other tool button.
    for (QToolButton *clear : field->findChildren<QToolButton *>())
        clear->setAccessibleName(accessibleName);
}
