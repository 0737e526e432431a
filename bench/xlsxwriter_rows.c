/* The peer of "Сохранить как…" .xlsx: libxlsxwriter in its constant-memory
 * mode writes the banks of a tab-separated file (name, address, status,
 * percent, capital a line, UTF-8) as the register's workbook: bold header,
 * frozen, filtered, numbers as numbers.
 *   xlsxwriter_rows IN.tsv OUT.xlsx */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* in = fopen(argv[1], "r");
  if (!in) return 1;
  lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
  lxw_workbook* book = workbook_new_opt(argv[2], &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Банки");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  const char* titles[] = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};
  for (int c = 0; c < 5; ++c) {
    worksheet_set_column(sheet, c, c, 20, NULL);
    worksheet_write_string(sheet, 0, c, titles[c], bold);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  char line[4096];
  lxw_row_t row = 1;
  while (fgets(line, sizeof line, in)) {
    line[strcspn(line, "\n")] = 0;
    char* field[5] = {0};
    char* p = line;
    for (int f = 0; f < 5 && p; ++f) {
      field[f] = p;
      p = strchr(p, '\t');
      if (p) *p++ = 0;
    }
    if (!field[4]) continue;
    for (int c = 0; c < 3; ++c)
      if (*field[c]) worksheet_write_string(sheet, row, c, field[c], NULL);
    worksheet_write_number(sheet, row, 3, atof(field[3]), NULL);
    worksheet_write_number(sheet, row, 4, atof(field[4]), NULL);
    ++row;
  }
  fclose(in);
  worksheet_autofilter(sheet, 0, 0, row - 1, 4);
  return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
