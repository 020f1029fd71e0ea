// Fuzzes the keys: the fuzzer's bytes typed into the program on the default data set, through
// every screen they reach.
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view keys(reinterpret_cast<const char*>(data), size);
    zimbrook::fuzzing::runProgram(zimbrook::fuzzing::playDirectory(), keys, data, size);
    return 0;
}
