#pragma once
// Replacing a file so that a crash at any moment leaves the old bytes or the new ones,
// never a mix: a temporary beside it is written, flushed to the disk, renamed over the
// file, and the rename itself is flushed. Every writer of saved data goes through here.
//
//   std::string error;
//   if (!replaceFileDurably(folder + "/preferences.json", text, error)) logError(error);
#include <functional>
#include <string>
#include <string_view>

namespace sb {

// The steps of one replacement; a test hook may stop before any of them, as a crash would.
// KeepPrevious comes only in replacements that keep the previous bytes.
enum class FileWriteStep { CreateTemp, WriteHalf, WriteRest, Flush, KeepPrevious, Rename };
using FileWriteInterruption = std::function<bool(FileWriteStep)>;  // false: stop here

// False with `error` naming the file, or with `error` empty when `interrupt` stopped it
// (then the temporary stays, as after a crash). A failed write removes its temporary.
bool replaceFileDurably(const std::string& path, std::string_view bytes, std::string& error,
                        const FileWriteInterruption& interrupt = {});

// As replaceFileDurably, and the bytes the file had before stay in previousCopyOf(path)
// (a hard link to the old file, else a durable copy), so that a reader who finds the
// file damaged can go back one replacement. Not keeping them is an error line, and the
// replacement still goes on.
bool replaceFileKeepingPrevious(const std::string& path, std::string_view bytes, std::string& error,
                                const FileWriteInterruption& interrupt = {});
// "<path>.last"
std::string previousCopyOf(const std::string& path);

// Removes, under `folder`, the temporaries of replacements whose process died mid-write;
// those of another running process stay. Call it before this process writes there.
// Answers how many were removed.
int clearStaleTemporaries(const std::string& folder);

}  // namespace sb
