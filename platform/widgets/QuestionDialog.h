#pragma once
// The real dialogs behind AskQuestion and AskYesNoCancel: modal, centred on
// their window, titled "Confirm", a question icon and the buttons "Да" and
// "Нет" (and "Отмена"), and the
// choices of AskChoice with their own title and buttons.
void InstallQuestionDialog();
