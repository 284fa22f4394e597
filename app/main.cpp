#include "engine/platform/application.h"

int main(int argc, char** argv) { return sb::runApplication(argc, argv); }
