// Fuzzes the KORVACMP file through the game's own loading code and a short play session.
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zimbrook::fuzzing::runSession("KORVACMP", data, size);
    return 0;
}
