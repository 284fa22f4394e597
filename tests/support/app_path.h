#pragma once
// Where the built sidebrawl executable and tools are, for black-box tests.
namespace test {
const char* appPath();
const char* layerCheckPath();
const char* frameDiffPath();
const char* sourceDir();  // the checkout, for its scripts
}  // namespace test
