// Fuzzes the KORVA.TRK file through the layout editor, its charting and saving, then play on
// the files the charting wrote.
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zimbrook::fuzzing::runSession("KORVA.TRK", data, size, zimbrook::fuzzing::editThenPlayKeys());
    return 0;
}
