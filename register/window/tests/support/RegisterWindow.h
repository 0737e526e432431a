#pragma once
// The register window for a test: shown offscreen, its message boxes
// recorded, driven through its controls by name.
#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "Banks_main.h"
#include "FormControls.h"
#include "MessageRecorder.h"
#include "StringGrid.h"

class RegisterWindow : public ::testing::Test, protected FormControls {
 protected:
  using Row = std::vector<std::string>;

  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }

  QWidget* Form() override { return &form_; }

  // "Создать" with a size typed in; the confirmation is not kept.
  void Create(const QString& size) {
    Type(5, size);
    Click(2);
    messages_.Reset();
  }
  void AddBank(const QString& name, const QString& address, const QString& status,
               const QString& percent, const QString& capital) {
    Type(1, name);
    Type(2, address);
    Type(3, status);
    Type(4, percent);
    Type(7, capital);
    Click(1);
  }
  // "Загрузить" with the file's name set into Edit6.
  void Load(const std::string& file) {
    Edit(6)->setText(QString::fromStdString(file));
    Click(3);
  }

  Row Cells(int row) {
    Row cells;
    for (int col = 0; col < Grid()->ColCount(); ++col) cells.push_back(Grid()->Cells(col, row));
    return cells;
  }
  // Every row the grid has, the header included (small grids only).
  std::vector<Row> AllCells() {
    std::vector<Row> rows;
    for (int row = 0; row < Grid()->RowCount(); ++row) rows.push_back(Cells(row));
    return rows;
  }
  std::vector<std::string> RegisterTexts() {
    std::vector<std::string> texts;
    if (const BanksStorage* storage = form_.Register())
      for (std::int32_t i = 0; i < storage->Length(); ++i) texts.push_back(storage->ItemText(i));
    return texts;
  }

  using Messages = std::vector<MessageRecorder::Message>;
  Messages ErrorBox(const std::string& text) { return {{text, MessageKind::Error}}; }

  MessageRecorder messages_;
  TForm1 form_;
};
