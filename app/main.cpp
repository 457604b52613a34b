#include "start.h"

int main(int argc, char **argv) {
    return quiz::app::startProgram(argc, argv);
}
