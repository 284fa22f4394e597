#pragma once
// Where the built sidebrawl executable and tools are, for black-box tests.
namespace test {
const char* appPath();
const char* layerCheckPath();
}  // namespace test
