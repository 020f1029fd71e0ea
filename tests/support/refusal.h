// The message of the error an operation raised, for tables of refused inputs.
#pragma once

#include <exception>
#include <string>

namespace zimbrook::testing {

// What take raised as Error, or "done" when it raised nothing; another error goes on up.
template <typename Error = std::exception, typename Take>
std::string refusal(Take take) {
    try {
        take();
    } catch (const Error& e) {
        return e.what();
    }
    return "done";
}

}  // namespace zimbrook::testing
