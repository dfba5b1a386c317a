/*
 * Passes the arguments to run_application() and returns its result as exit status.
 */
#include "ui/window/application.h"

int main(int argc, char* argv[]) {
    return quarnel::ui::run_application(argc, argv);
}
