#pragma once
// Where the built sidebrawl executable is, for black-box tests.
namespace test {
const char* appPath();
}  // namespace test
