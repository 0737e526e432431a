#pragma once
// The register window's table of commands, in the order of its menus.
class CommandTable;
struct RegisterContext;

void AddRegisterCommands(CommandTable& table, const RegisterContext& context);

// The groups, as menus name them.
namespace command_group {
inline constexpr char kFile[] = "Файл";
inline constexpr char kSort[] = "Сортировка";
inline constexpr char kHistory[] = "История";
inline constexpr char kBanks[] = "Банки";
inline constexpr char kFind[] = "Поиск";
inline constexpr char kView[] = "Вид";
inline constexpr char kHelp[] = "Справка";
inline constexpr char kFilter[] = "Фильтр";
}  // namespace command_group
