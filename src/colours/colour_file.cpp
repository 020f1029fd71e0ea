// Reading and writing the colour file's records.
#include "colours/colour_file.h"

#include "platform/files/files.h"

namespace zimbrook {

// The record length of 4 is the two 2-byte fields set on the next line: field 0 the foreground,
// field 1 the background. Both functions below use these indexes, so the file must be open with
// this layout first.
ScopedFile openColourFile(Files& files, int fileNo) {
    ScopedFile file(files, colourFileName, FileMode::random, fileNo, 4);
    files.setFields(fileNo, {2, 2});
    return file;
}

ColourPair readColourPair(Files& files, int fileNo, int record) {
    files.getRecord(fileNo, record);
    return {unpackInt(files.field(fileNo, 0)), unpackInt(files.field(fileNo, 1))};
}

void writeColourPair(Files& files, int fileNo, int record, ColourPair pair) {
    files.setField(fileNo, 0, packInt(pair.fg));
    files.setField(fileNo, 1, packInt(pair.bg));
    files.putRecord(fileNo, record);
}

}  // namespace zimbrook
