/*
 * Fills the command table by calling a factory for each entry and filing what it returns under a
 * menu group.
 */
#include "RegisterCommands.h"

#include "AboutCommand.h"
#include "BankCommands.h"
#include "ColumnSortCommand.h"
#include "CommandTable.h"
#include "FilterCommand.h"
#include "FindCommand.h"
#include "OpenCommand.h"
#include "PasteCommand.h"
#include "RecentFilesMenu.h"
#include "RegisterContext.h"
#include "SaveAsCommand.h"
#include "SaveCommand.h"
#include "UndoRedoCommand.h"
#include "WorkLayoutCommand.h"

// The Open and Paste factories copy the context into their lambdas, so its members must be set
// before this call; later changes do not reach them.
void AddRegisterCommands(CommandTable& table, const RegisterContext& context) {
  using namespace command_group;
  table.Add(kFile, OpenCommand(context));
  table.Add(kFile, SaveCommand(context));
  table.Add(kFile, SaveAsCommand(context));
  table.Add(kFile, SaveShownCommand(context));
  // Creates a named child of the window at once, so a second call for the same window would leave
  // two menus under one name.
  table.Add(kFile, RecentFilesCommand(context));
  table.Add(kSort, ColumnSortCommands(context));
  table.Add(kHistory, UndoRedoCommands(context));
  table.Add(kBanks, EditBankCommand(context));
  table.Add(kBanks, RemoveBanksCommand(context));
  table.Add(kBanks, PasteCommand(context));
  table.Add(kFind, FindCommands(context));
  table.Add(kFilter, FilterCommands(context));
  table.Add(kView, WorkLayoutCommand(context));
  table.Add(kHelp, AboutCommand(context));
}
