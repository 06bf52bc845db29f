#pragma once
// The desktop program's start-up, apart from main so that tests can run it.

namespace pellora {

int RunProgram(int argc, char** argv);

}  // namespace pellora
