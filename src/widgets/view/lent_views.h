#pragma once

class QWidget;

// Views one view lends another to show for a while: a section's page in the services page, the
// section's bar among the roll-up bars, its buttons in the filter bar. The lender keeps them
// (holds them by pointer, retires them when it goes); the borrower puts them in its own tree
// and gives them back before it goes.
//
// Two borrowers may live at once: a services page opened over another (the router keeps the
// first under it), or one retired that waits for its deletion while the page below shows again.
// So a borrower gives back only what it still holds (the other may have taken it since), a view
// taken over from another borrower goes back to its first lender, never into the other
// borrower's tree (where it would be hidden, and deleted with it), and a borrower that is not on
// screen does not take a view off the screen: it takes it when it shows again.
class LentViews
{
public:
    // Puts `view` into `place` (its parent from now on; the caller lays it out and shows it) for
    // `borrower`, and answers whether `place` holds it. A view that shows elsewhere while
    // `borrower` is not on screen stays where it is (false).
    static bool borrow(QWidget *view, QWidget *place, const QWidget *borrower);
    // Whether `place` holds `view` now.
    static bool holds(const QWidget *place, const QWidget *view);
    // Gives `view` back to its lender, hidden, while `place` holds it; a view another borrower
    // took since stays there. Null is ignored.
    static void giveBack(QWidget *view, const QWidget *place);
};
