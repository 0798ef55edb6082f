#pragma once

// Puts the shared dialogs into the seams through which views open them without depending on
// them: a person's card (avatar links of rich text), the alarm turn-off question (the "Silence
// alarm" row of the settings), a chat message's dialog (the bubble's "more" pill), the question
// how a two-form service page opens and the notice that no browser took an address (service
// links), and the date and time pickers (tappable dates and times). The root view calls it once
// at start-up; calling it again changes nothing.
void installDialogOpeners();
