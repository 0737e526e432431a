#include "Banks_main.h"
#include "ui_Banks_main.h"
TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) { ui->setupUi(this); }
TForm1::~TForm1() = default;
