// DOS file names: the rules a name can break, case-blind comparison, and "*"/"?" wildcards.
#include "platform/files/dos_names.h"

#include "platform/ascii.h"

namespace zimbrook {
namespace {

// DOS wildcards within one part of a name: "*" any run, "?" any one character.
bool globMatch(std::string_view pattern, std::string_view text) {
    // starP and starT remember the latest "*" and the text position where its run ends, which
    // begins empty. On a mismatch only that star is retried. For "*AB" on "AAB", A matches, B
    // fails on the second A, so the star takes one character and "AB" then fits the rest.
    std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            // Lengthens the star's run by one character and tries the rest of the pattern from
            // there.
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may match nothing, but anything else left over is a mismatch: "TR?" does not
    // match "TR".
    return p == pattern.size();
}

}  // namespace

// Goes through the whole name without stopping at the first fault, so a caller can ask for
// whichever rules it cares about.
NameFaults nameFaults(std::string_view name) {
    NameFaults faults;
    if (name.empty()) faults.add(NameRule::empty);
    if (name.size() > 8) faults.add(NameRule::tooLong);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // char may be signed; without the cast, bytes above 127 would be negative and count as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') faults.add(i == 0 ? NameRule::leadingPeriod : NameRule::period);
        if (c == ' ') faults.add(i == 0 ? NameRule::leadingBlank : NameRule::blank);
        if (c == '/') faults.add(NameRule::slash);
        if (c == '\\') faults.add(NameRule::backSlash);
        if (c == ':') faults.add(NameRule::colon);
        if (c == '*' || c == '?') faults.add(NameRule::wildcard);
        if (u < 32 || u == 127) faults.add(NameRule::control);
        if (std::string_view("\"<>|").find(c) != std::string_view::npos)
            faults.add(NameRule::reserved);
        if (u > 127) faults.add(NameRule::notAscii);
    }
    return faults;
}

// The split is at the first period, so in "A.B.C" the extension is "B.C" and its period is a
// fault. ".TRK" fails on its empty base, while "NAME." passes.
bool isPlainDosName(std::string_view name) {
    const auto [base, ext] = splitName(name);
    return nameFaults(base).none() && ext.size() <= 3 && (ext.empty() || nameFaults(ext).none());
}

std::string upperCase(std::string_view s) {
    return upperAscii(s);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

std::string_view withoutEmptyExtension(std::string_view name) {
    // Takes off one period at most: "NAME.." becomes "NAME.".
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return name;
}

// Both parts are views into the caller's characters and must not outlive them. "NAME" and "NAME."
// both give an empty extension.
std::pair<std::string_view, std::string_view> splitName(std::string_view name) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Since the parts match separately, "*" finds only names with an empty extension, while "*.*" also
// finds those, its second star matching nothing.
bool patternMatches(std::string_view pattern, std::string_view name) {
    const auto [patBase, patExt] = splitName(pattern);
    const auto [base, ext] = splitName(name);
    return globMatch(patBase, base) && globMatch(patExt, ext);
}

}  // namespace zimbrook
