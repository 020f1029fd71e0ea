// The start-up reference: a minimal ncurses program that draws a menu of the same lines as the
// game's main menu, waits for a key and ends. Nothing else is linked in.
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    const char* const lines[] = {
        "  Zimbrook  -  a model railway for the text screen",
        "",
        "",
        "",
        "                        Yardmoor Main Menu",
        "",
        "              C  Color Set Up",
        "              S  Screen Layout, Create Or Edit",
        "              E  Edit, Create Or Select Train Cars",
        "              P  Play Zimbrook",
        "",
        "              Q  Or ESC  To Quit",
    };
    int row = 1;
    for (const char* line : lines) mvaddstr(row++, 0, line);
    refresh();
    getch();
    endwin();
    return 0;
}
