// A layout's four files as one: a header line, the layout name, then each file as its
// extension, its length and its bytes.
#include "layouts/layout_set.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "layouts/layout.h"
#include "platform/files/dos_names.h"
#include "platform/files/files.h"

namespace zimbrook {

namespace {

// Packs a layout's four files into one text and takes such a text apart again, both led by the
// parts table. Each part is preceded by its byte count, so its bytes need no end mark and may hold
// any code. On the way back parseSet judges the complete text before a file is touched and hands
// out views into it. The check then only looks for existing files, while unpacking writes the
// views inside a SaveSet and commits after the last one.
constexpr std::string_view header = "ZIMBROOK LAYOUT SET 1\r\n";
constexpr int setFileNo = 1;
// Far above what 200 switches or one route factor need, far below a browser's patience.
constexpr std::size_t maxTextBytes = 16384;

// A records part has one permitted size; a text part may have any length up to maxTextBytes but
// must be plain lines.
enum class Kind { records, text };

struct Part {
    std::string_view extension;
    Kind kind;
    int recordLength;  // for records: the file is layoutRowCount of them
};

// The order here is the order in the set, for packing and parsing alike, so moving an entry makes
// existing sets unreadable. The record parts come to 23 * 79 = 1817 and 23 * 158 = 3634 bytes.
constexpr std::array<Part, 4> parts = {{
    {"TRK", Kind::records, layoutColCount},
    {"SW1", Kind::records, gridRecordLength},
    {"SW2", Kind::text, 0},
    {"RT", Kind::text, 0},
}};

// The header, the longest name and its line end, each part's line with the longest length.
constexpr std::size_t maxSetBytes = [] {
    std::size_t bytes = header.size() + 8 + 2;
    for (const Part& part : parts) {
        const bool records = part.kind == Kind::records;
        // Extension, space, up to five digits and the line end: for TRK 3 + 1 + 5 + 2 = 11, then
        // 1817 bytes. A larger maxTextBytes of six digits would need more room here.
        bytes += part.extension.size() + 1 + 5 + 2 +
                 (records ? std::size_t(layoutRowCount * part.recordLength) : maxTextBytes);
    }
    return bytes;
}();

std::string fileName(std::string_view layoutName, const Part& part) {
    return std::string(layoutName) + "." + std::string(part.extension);
}

std::string readPart(Files& files, const std::string& name, const Part& part) {
    std::string bytes;
    const bool records = part.kind == Kind::records;
    const ScopedFile file(files, name, records ? FileMode::random : FileMode::input, setFileNo,
                          records ? part.recordLength : 128);
    if (records) {
        for (int r = 1; r <= layoutRowCount; ++r) {
            files.getRecord(setFileNo, r);
            bytes += files.recordBuffer(setFileNo);
        }
    } else {
        while (!files.atEnd(setFileNo)) bytes += files.readFileLine(setFileNo) + "\r\n";
    }
    return bytes;
}

void writePart(Files& files, const std::string& name, const Part& part, std::string_view bytes) {
    const bool records = part.kind == Kind::records;
    ScopedFile file(files, name, records ? FileMode::random : FileMode::output, setFileNo,
                    records ? part.recordLength : 128);
    if (records) {
        const auto length = static_cast<std::size_t>(part.recordLength);
        files.setFields(setFileNo, {part.recordLength});
        for (int r = 1; r <= layoutRowCount; ++r) {
            // Row 2 of TRK starts at byte 79. parseSet has already held the part to its exact
            // size, so no slice starts past the end.
            files.setField(setFileNo, 0,
                           bytes.substr(static_cast<std::size_t>(r - 1) * length, length));
            files.putRecord(setFileNo, r);
        }
    } else {
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            // A last line without LF is still written: in "12\r\n7" the second search fails, end
            // becomes 5 and start 6, which ends the loop. A text ending in LF gives no extra empty
            // line.
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            files.writeFileLine(setFileNo, line);
            start = end + 1;
        }
    }
    file.close();
}

// Reads "text\r\n" at pos (LF alone also ends it).
std::string_view takeLine(std::string_view set, std::size_t& pos) {
    const std::size_t end = set.find('\n', pos);
    if (end == std::string_view::npos) throw LayoutSetError("This is not a layout set.");
    std::string_view line = set.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Just past the LF, which for a part's line is the first of its bytes.
    pos = end + 1;
    return line;
}

// An empty text passes, so a text part of length 0 is accepted.
bool plainText(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b == '\r' || b == '\n' || (b >= 32 && b < 127);
    });
}

}  // namespace

const std::size_t maxLayoutSetBytes = maxSetBytes;

std::vector<std::string> completeLayouts(const Files& files) {
    std::vector<std::string> names;
    for (const std::string& track : files.matchingNames("*.TRK")) {
        const std::string base = track.substr(0, track.find('.'));
        // The same test as in packLayoutSet, so a name listed here is not refused there unless a
        // file has gone since.
        const bool complete = std::all_of(parts.begin(), parts.end(), [&](const Part& part) {
            return !files.matchingNames(fileName(base, part)).empty();
        });
        if (complete) names.push_back(base);
    }
    return names;
}

std::string packLayoutSet(Files& files, std::string_view layoutName) {
    std::string set(header);
    set += std::string(layoutName) + "\r\n";
    for (const Part& part : parts) {
        const std::string name = fileName(layoutName, part);
        // This must come before readPart, whose random mode would create a missing TRK or SW1 and
        // pack it as if it were real.
        if (files.matchingNames(name).empty()) {
            throw LayoutSetError(name +
                                 " is missing: save the layout with F10 in the editor first.");
        }
        const std::string bytes = readPart(files, name, part);
        // Gives "TRK 1817", the line end and the bytes; the next part's line follows them
        // directly.
        set += std::string(part.extension) + " " + std::to_string(bytes.size()) + "\r\n" + bytes;
    }
    return set;
}

namespace {

// A well-formed set taken apart: its layout name and each part's bytes, views into the set.
struct ParsedSet {
    std::string name;
    // Valid only while the caller's text lives; name is a copy and may outlast it.
    std::array<std::string_view, parts.size()> contents;
};

ParsedSet parseSet(std::string_view set) {
    if (!set.starts_with(header)) throw LayoutSetError("This is not a layout set.");
    if (set.size() > maxSetBytes) throw LayoutSetError("The layout set is too large.");
    std::size_t pos = header.size();
    const std::string_view written = takeLine(set, pos);
    // Any fault at all is refused, since the name goes into four file names.
    if (!nameFaults(written).none()) {
        throw LayoutSetError("The layout set has no usable layout name.");
    }
    // The name its files get, so the player is told the name the game lists.
    std::string name = upperCase(written);
    std::array<std::string_view, parts.size()> contents;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        const std::string_view line = takeLine(set, pos);
        const std::string expected = std::string(part.extension) + " ";
        // The size test is needed for a line with no digits: from_chars on an empty range returns
        // its start, which equals last, and the length would pass as 0.
        if (!line.starts_with(expected) || line.size() == expected.size()) {
            throw LayoutSetError("The layout set is damaged.");
        }
        std::size_t length = 0;
        const char* last = line.data() + line.size();
        // Digits must fill the rest of the line; "1817x" stops at the x.
        if (std::from_chars(line.data() + expected.size(), last, length).ptr != last) {
            throw LayoutSetError("The layout set is damaged.");
        }
        const std::size_t wanted =
            part.kind == Kind::records
                ? static_cast<std::size_t>(layoutRowCount * part.recordLength)
                : length;
        // For text, wanted is the length itself, so only the other limits decide. Comparing with
        // what remains avoids a sum that could wrap, and it comes before plainText so that the
        // whole part is there to be read.
        if (length != wanted || length > set.size() - pos ||
            (part.kind == Kind::text &&
             (length > maxTextBytes || !plainText(set.substr(pos, length))))) {
            throw LayoutSetError("The layout set is damaged.");
        }
        contents[i] = set.substr(pos, length);
        pos += length;
    }
    // Bytes left over after the last part also make the set damaged.
    if (pos != set.size()) throw LayoutSetError("The layout set is damaged.");
    return {std::move(name), contents};
}

}  // namespace

LayoutSetCheck checkLayoutSet(const Files& files, std::string_view set) {
    ParsedSet parsed = parseSet(set);
    // One file is enough here, so a name that completeLayouts leaves out can still count as
    // replaced.
    const bool replaces = std::any_of(parts.begin(), parts.end(), [&](const Part& part) {
        return files.exists(fileName(parsed.name, part));
    });
    // The name is moved out only now, because the search above still reads it.
    return {std::move(parsed.name), replaces};
}

std::string unpackLayoutSet(Files& files, std::string_view set) {
    const ParsedSet parsed = parseSet(set);
    // All four replace the old ones together, or none does.
    SaveSet save(files);
    for (std::size_t i = 0; i < parts.size(); ++i)
        writePart(files, fileName(parsed.name, parts[i]), parts[i], parsed.contents[i]);
    // Reached only when all four writes have returned, each with its file closed.
    save.commit();
    return parsed.name;
}

}  // namespace zimbrook
