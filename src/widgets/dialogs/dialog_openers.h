#pragma once

// Puts the shared dialogs into the seams through which views open them without depending on
// them: a person's card (avatar links of rich text), the alarm turn-off question (the "Silence
// alarm" row of the settings) and a chat message's dialog (the bubble's "more" pill). The root
// view calls it once at start-up; calling it again changes nothing.
void installDialogOpeners();
