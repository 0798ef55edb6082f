#pragma once

#include "widgets/view/watching_widget.h"

#include <QCoroTask>

class QLabel;
class Corvane;

// The sign-out page ("/sign_out"): it signs the user out and then goes to the sign-in page,
// whether the sign-out went well or not.
class SignOutPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int gap = 32;
    static constexpr int spinnerSize = 48;

    explicit SignOutPage(QWidget *parent = nullptr);

    // The sign-out and the move to the sign-in page; the page may be gone before it ends.
    static QCoro::Task<> signOut(Corvane *client);

protected:
    void refresh() override;

private:
    QLabel *m_text;
};
