// Fuzzes the best-score file KORVABST through a play session whose games end in crashes.
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zimbrook::fuzzing::runSession("KORVABST", data, size);
    return 0;
}
