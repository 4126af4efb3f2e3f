#pragma once

// The play mode that runs: the main game or the live event; None before any has started.
enum class GameType : int { Main = 0, Event = 1, None = 99 };
