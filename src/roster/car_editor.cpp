// The car editor: its menu, the create-or-edit screen and the selection screen.
#include "roster/car_editor.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/files/dos_names.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/keys/keys.h"
#include "roster/roster_context.h"
#include "roster/train_files.h"

namespace zimbrook {

namespace {

// Runs the car editor as a menu and two screens, each of which returns to the menu when the player
// leaves it. The edit screen looks a name up without touching the roster and writes the entered
// cars straight to the train's file. The selection screen loads files into the roster's three
// slots in order, so a changed file leaves the roster as it was until its name is entered for a
// slot. carEditor.selectResumeSlot holds the number of slots already settled, which lets a failed
// name be asked again without repeating the earlier ones.
constexpr char fieldChar = '\xB0';  // character 176 marks entry fields

// Puts the tall block cursor at the start of a field and takes a line there.
std::string readField(Console& console, int row, int col, std::string_view field) {
    console.hideCursor();
    console.printAt(row, col, field);
    console.locate(row, col);
    console.showCursor(CursorShape::block);
    return console.readLine();
}

// Leaves the normal colours set, so callers can go on printing without restoring them.
void warn(RosterContext& game, int row, int col, std::string_view text) {
    game.highlightColours();
    game.console.printAt(row, col, text);
    game.normalColours();
}

// Longer than 8, a period or blank after the first character (a leading one may pass), or a
// character that would turn the name into a path, a drive or a pattern: such a name must
// never reach the disk.
bool unacceptableName(std::string_view name) {
    // An empty name and Q are not caught here: trainEditScreen returns on the first before
    // calling, and readTrainFile answers the second with quit.
    return nameFaults(name).hasAny({NameRule::tooLong, NameRule::period, NameRule::blank,
                                    NameRule::control, NameRule::slash, NameRule::backSlash,
                                    NameRule::colon, NameRule::wildcard});
}

// The five blanks after the marks overwrite whatever stood just right of the field when it is
// drawn again.
const std::string nameField = std::string(8, fieldChar) + "     ";
const std::string carsField = std::string(maxCars, fieldChar) + "     ";
const std::string blanks50(50, ' ');

// The row is blanked first because a shorter text would leave the tail of the old one; 50 columns
// from column 5 also cover the warnings printed at column 35.
void showCurrentTrain(Console& console, std::string_view label, const std::string& cars) {
    console.printAt(16, 5, blanks50);
    console.printAt(16, 5, std::string(label) + cars);
}

// Asks for the cars until an acceptable entry (at most seven) is made; nothing when the
// entry is empty and there is nothing to fall back on.
std::optional<std::string> askCars(RosterContext& game, std::string_view label,
                                   const std::string* fallback) {
    for (;;) {
        std::string cars = readField(game.console, 17, 5, carsField);
        // Wiped only after the entry is read, so a TOO LONG warning stays in view while the player
        // types the next one.
        game.console.printAt(16, 5, blanks50);
        if (cars.empty()) {
            if (fallback == nullptr) return std::nullopt;
            // The fallback goes through the same length check, since a lookup with slot 0 passes
            // on the file's line unmeasured. With nine stored cars, a plain ENTER gives TOO LONG
            // and asks again.
            cars = *fallback;
        }
        if (cars.size() <= static_cast<std::size_t>(maxCars)) return cars;
        // The refused entry is shown before the warning, which is printed over the same row and
        // must come last to stay readable.
        showCurrentTrain(game.console, label, cars);
        warn(game, 16, 35, " TOO LONG ");
    }
}

// The cars for a train whose file exists; nothing when the entry is left (the fallback is the
// stored cars, or the unsaved ones offered again).
std::optional<std::string> askEditedCars(RosterContext& game, const std::string& stored,
                                         const std::string* unsaved) {
    game.console.printAt(15, 5, "You May Edit This Train - Press ENTER When Done      ");
    constexpr std::string_view label = "Current Train: ";
    const std::string& current = unsaved != nullptr ? *unsaved : stored;
    showCurrentTrain(game.console, label, current);
    return askCars(game, label, &current);
}

std::optional<std::string> askNewCars(RosterContext& game, const std::string& name,
                                      const std::string* unsaved) {
    game.console.printAt(15, 5, "You May Create A New Train Called " + name + std::string(14, ' '));
    constexpr std::string_view label = "Current Train:  ";
    if (unsaved != nullptr) showCurrentTrain(game.console, label, *unsaved);
    return askCars(game, label, unsaved);
}

// Writes the train file. A write that fails is reported and the train kept, so that the
// player can make room and save it again instead of typing it anew.
void saveTrain(RosterContext& game, const std::string& name, const std::string& cars,
               const ReportError& reportSaveError) {
    std::optional<UnsavedTrain>& kept = game.carEditor.unsavedTrain;
    try {
        writeTrainFile(game.files, name, cars);
    } catch (const GameError& e) {
        if (!reportSaveError) throw;
        kept = UnsavedTrain{name, cars};
        reportSaveError(e.number());
        return;
    }
    if (kept && kept->name == name) kept.reset();
}

// Under the prompts while a train is kept unsaved.
void showUnsavedTrain(RosterContext& game) {
    const std::optional<UnsavedTrain>& kept = game.carEditor.unsavedTrain;
    if (!kept) return;
    warn(game, 19, 5, " " + kept->name + " IS NOT SAVED: TYPE ITS NAME TO SAVE IT AGAIN ");
}

void showTrainList(RosterContext& game) {
    game.console.hideCursor();
    game.console.printAt(5, 25, "Your Trains Are:");
    game.console.locate(7, 1);
    game.files.listFiles(game.console, "*.CAR");
}

// Entry 0 is a filler so that slots index from 1. Each label is padded to 18 characters, which
// lines the names up at column 33.
constexpr std::array<std::string_view, trainCount + 1> slotLabels{
    "", "First Train Is:   ", "Second Train Is:  ", "Third Train Is:   "};

void drawSlotLabel(RosterContext& game, int slot, bool highlighted) {
    const int row = 18 + slot;
    // Blanked before the highlight is switched on, so only the label and name are lit. The 27
    // columns end at 41, short of the cars at column 44.
    game.console.printAt(row, 15, std::string(27, ' '));
    if (highlighted) game.highlightColours();
    game.console.printAt(
        row, 15,
        std::string(slotLabels[static_cast<std::size_t>(slot)]) + game.roster.trainName[slot]);
    game.normalColours();
}

void drawSlot(RosterContext& game, int slot, bool highlighted) {
    drawSlotLabel(game, slot, highlighted);
    game.console.printAt(18 + slot, 44, std::string(8, ' '));
    game.trainColours(slot);
    game.console.printAt(18 + slot, 44, game.roster.trainConsist[slot]);
    game.normalColours();
}

// Asks slots from the resume slot on; ends at the first answer that is not a plain load.
FileStatus askSlots(RosterContext& game) {
    auto& ed = game.carEditor;
    for (int slot = ed.selectResumeSlot + 1; slot <= trainCount; ++slot) {
        game.console.printAt(14, 15, "Q  When Done");
        game.console.printAt(15, 15, "Type The Name (Without '.CAR') Of Train No. ");
        game.console.printNumber(static_cast<float>(slot));
        drawSlotLabel(game, slot, true);
        const std::string entered =
            upperAscii(readField(game.console, 17, 15, std::string(8, fieldChar)));
        game.console.printAt(16, 15, std::string(40, ' '));
        const TrainLookup found = lookUpTrainFile(game.files, entered);
        auto& name = game.roster.trainName[slot];
        const FileStatus status =
            name.empty() && entered.empty() ? FileStatus::nameLeftEmpty : found.status;
        if (status != FileStatus::found) {
            ed.selectResumeSlot = slot - 1;
            return status;
        }
        if (!entered.empty()) {
            loadTrain(game.roster, slot, found.cars);
            name = entered;
        }
        drawSlot(game, slot, false);
    }
    return FileStatus::found;
}

}  // namespace

void carEditorMenu(RosterContext& game, const ReportError& reportSaveError) {
    auto& console = game.console;
    for (;;) {
        game.normalColours();
        console.clearScreen();
        console.hideCursor();
        console.printAt(5, 25, "Edit The Cars On Your Trains");
        console.printAt(7, 15, "C  Create A New Train Or Edit An Existing Train");
        console.printAt(8, 15, "S  Select Which Train Is First, Second & Third");
        console.printAt(9, 15, "Q  Or  ESC   To Quit");
        for (;;) {
            console.locate(14, 12);
            console.showCursor(CursorShape::block);
            const std::string key = upperAscii(console.waitKey(1));
            if (key == std::string(1, char(keys::escape)) || key == "Q" ||
                key == std::string(1, char(keys::enter))) {
                console.clearScreen();
                return;
            }
            if (key == "C" || key == "S") {
                console.clearScreen();
                if (key == "C")
                    trainEditScreen(game, reportSaveError);
                else
                    trainSelectScreen(game);
                break;
            }
        }
    }
}

void trainEditScreen(RosterContext& game, const ReportError& reportSaveError) {
    auto& console = game.console;
    for (;;) {
        console.clearScreen();
        showTrainList(game);
        console.printAt(14, 5, "Press  Q  To Quit When Done");
        console.printAt(15, 5, "Type The Name (Without '.CAR') Of An Old OR New Train  ");
        showUnsavedTrain(game);
        std::string name;
        for (;;) {
            name = readField(console, 17, 5, nameField);
            if (name.empty()) return;
            if (!unacceptableName(name)) break;
            warn(game, 16, 35, " NOT ACCEPTABLE ");
        }
        name = upperAscii(name);
        const TrainLookup found = lookUpTrainFile(game.files, name);
        if (found.status == FileStatus::quit) return;
        console.printAt(16, 34, std::string(20, ' '));
        const std::optional<UnsavedTrain>& kept = game.carEditor.unsavedTrain;
        const std::string* unsaved = kept && kept->name == name ? &kept->cars : nullptr;
        const std::optional<std::string> cars = found.status == FileStatus::found
                                                    ? askEditedCars(game, found.cars, unsaved)
                                                    : askNewCars(game, name, unsaved);
        if (cars) saveTrain(game, name, *cars, reportSaveError);
    }
}

void trainSelectScreen(RosterContext& game) {
    auto& ed = game.carEditor;
    // The screen is not cleared between rounds, so a warning on row 16 survives the redraw until
    // askSlots has read the next entry.
    for (;;) {
        game.normalColours();
        showTrainList(game);
        for (int slot = 1; slot <= trainCount; ++slot)
            drawSlot(game, slot, slot == ed.selectResumeSlot + 1);
        // The two failures leave the resume slot as askSlots set it. Quit and a complete round
        // reset it to 0; after a complete round the questions start over at slot 1, so Q is the
        // way out.
        switch (askSlots(game)) {
            case FileStatus::quit:
                ed.selectResumeSlot = 0;
                return;
            case FileStatus::notFound:
                warn(game, 16, 15, "*** THAT TRAIN NOT FOUND ON THE DISK ***");
                break;
            case FileStatus::nameLeftEmpty:
                warn(game, 16, 15, "*** MUST ENTER VALID NAME ***");
                break;
            case FileStatus::found:
                ed.selectResumeSlot = 0;
                break;
        }
    }
}

}  // namespace zimbrook
