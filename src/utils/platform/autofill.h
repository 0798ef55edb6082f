#pragma once

#include <memory>

// The platform's autofill service, which offers to keep what a user typed into a sign-in form.
// This desktop platform has none: the default does nothing. Whatever is put in is never handed
// the password itself; it only hears that the form's context ended.
class Autofill
{
public:
    virtual ~Autofill() = default;

    // Ends the autofill context of the form on screen; with `shouldSave` the platform offers to
    // keep the credentials it saw typed.
    virtual void finishAutofillContext(bool shouldSave) = 0;

    // The one in force (the platform's, a no-op here) unless a test has put another in.
    static std::shared_ptr<Autofill> instance();
    static void setInstance(std::shared_ptr<Autofill> autofill);
};
