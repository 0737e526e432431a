#pragma once
// The real dialog behind AskQuestion: modal, centred on its window, a
// question icon and the buttons "Да" and "Нет".
void InstallQuestionDialog();
