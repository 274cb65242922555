// Command ids. The suite's commands keep their Windows numbers (0x8000 and up for the suite's own, 0xE000 and
// up for the framework's standard ones), but the toolkit only takes menu, toolbar and accelerator ids below
// 0x7FFF. Every command therefore has a toolkit id: commands from 0x8000 on are shifted down by 0x8000.
// Menus, toolbars and accelerator tables made from resources carry toolkit ids; handlers bind to
// CommandToId(command) and turn an event's id back with IdToCommand.
#pragma once

#include "Platform/Types.h"

namespace plat {

inline constexpr UINT kFirstCommand = 0x8000;

// The toolkit id of a command (a command below 0x8000 keeps its number).
constexpr int CommandToId(UINT command) {
    return static_cast<int>(command >= kFirstCommand ? command - kFirstCommand : command);
}

// The command of a toolkit id that CommandToId gave for a command from 0x8000 on.
constexpr UINT IdToCommand(int id) {
    return static_cast<UINT>(id) + kFirstCommand;
}

} // namespace plat
