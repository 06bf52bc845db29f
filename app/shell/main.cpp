// pellora: the desktop program.

#include "shell/program.h"

int main(int argc, char** argv) {
    return pellora::RunProgram(argc, argv);
}
