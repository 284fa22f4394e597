#pragma once
// Loads every scene of the build list and every content file of the content folder,
// reporting each problem as an error line with its file and JSON path.
namespace sb {

// The number of problems found (0: the content is sound).
int checkContent();

}  // namespace sb
