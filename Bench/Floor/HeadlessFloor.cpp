// The floor of a headless start: what any program built on SDL and SQLite
// pays before it does anything of its own. SDL's video starts (on the dummy
// driver when no display is asked for) and a store opens in the data folder,
// then both close. Bench/startup.sh times the game's headless start against it.
#include <SDL.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  sqlite3* db = nullptr;
  const std::string path = dir + "/floor.sqlite";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite3_open: %s\n", db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    SDL_Quit();
    return 1;
  }
  sqlite3_close(db);
  SDL_Quit();
  return 0;
}
