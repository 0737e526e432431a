/*
 * Asks the user through a new QMessageBox each time and turns the button that closed it into the
 * caller's answer: a bool, an Answer or an index. InstallQuestionDialog registers three handlers,
 * which share Prepare for the look and ExecWithFocusReports for the modal run. Answers are told
 * apart by button pointer, so they do not depend on the button texts.
 */
#include "QuestionDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "FocusReports.h"
#include "QuestionBox.h"

namespace {

// The box with its text; the caller adds the buttons.
void Prepare(QMessageBox& box, const std::string& text) {
  box.setWindowTitle(QStringLiteral("Confirm"));
  box.setIcon(QMessageBox::Question);
  box.setText(QString::fromStdString(text));
  // Without this Qt guesses the format, and a text with tags in it could be shown as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // From the answer on, before the window can have the focus back.
  QObject::connect(&box, &QMessageBox::buttonClicked, [] { HoldFocusReports(); });
}

}  // namespace

void InstallQuestionDialog() {
  SetQuestionHandler([](const std::string& text) {
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, text);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and the close button count as pressing `no`, so both give false.
    box.setEscapeButton(no);
    ExecWithFocusReports(box);
    return box.clickedButton() == yes;
  });
  SetYesNoCancelHandler([](const std::string& text) {
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, text);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape and the box's own close button stay, changing nothing.
    box.setEscapeButton(cancel);
    ExecWithFocusReports(box);
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
  });
  SetChoiceHandler([](const Choice& choice) {
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, choice.Text);
    // Must follow Prepare, which has just set the title to "Confirm".
    box.setWindowTitle(QString::fromStdString(choice.Title));
    std::vector<QPushButton*> buttons;
    for (const std::string& text : choice.Buttons)
      buttons.push_back(box.addButton(QString::fromStdString(text), QMessageBox::ActionRole));
    // front() and back() are undefined on an empty vector. With three buttons, Enter gives 0 and
    // Escape gives 2.
    if (!buttons.empty()) {
      box.setDefaultButton(buttons.front());
      box.setEscapeButton(buttons.back());
    }
    ExecWithFocusReports(box);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    // With no buttons given, Qt adds an OK of its own, which matches none of ours.
    return -1;
  });
}
