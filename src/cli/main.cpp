/*
 * Creates the Qt application and returns run_program()'s result as exit code.
 */
#include "cli/program.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return quarnel::cli::run_program(app);
}
