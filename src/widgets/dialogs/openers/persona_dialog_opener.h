#pragma once

#include <QSharedPointer>

#include <memory>

class Persona;
class QWidget;

// Shows the dialog of a person (its picture, names and when it was last online). The views that
// show people reach it through this seam, so they do not depend on the dialog; the dialog
// installs itself, and tests install a recording one. Without one nothing opens.
class PersonaDialogOpener
{
public:
    virtual ~PersonaDialogOpener() = default;

    virtual void open(QWidget *context, QSharedPointer<Persona> persona) = 0;

    // The installed opener, null when none (see framework/seam.h).
    static std::shared_ptr<PersonaDialogOpener> instance();
    static void setInstance(std::shared_ptr<PersonaDialogOpener> opener);
};
